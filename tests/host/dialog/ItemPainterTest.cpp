// How the dialog manager draws items by default, as a person sees them:
// a slider's thumb whole wherever it stands, a text whole however wide.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "BitmapFont.h"
#include "DialogFixture.h"
#include "DialogTemplates.h"
#include "ItemPainter.h"
#include "Palette.h"
#include "ModuleDialogs.h"

namespace {

using PainterTest = DialogFixture;

constexpr int32_t blackSlider = importItem::blackSlider;
constexpr int32_t highEndText = importItem::highEnd;
constexpr int32_t lastItem = 57;

LumoRect boundsOf(ModalDialog& dialog, int32_t number)
{
    LumoRect bounds{};
    lumoItemSuiteTable.getBounds(DialogFixture::item(dialog, number), &bounds);
    return bounds;
}

// So that only the item under test paints anything.
void hideAllBut(ModalDialog& dialog, int32_t shown)
{
    for (int32_t number = 1; number <= lastItem; ++number)
        if (number != shown)
            lumoItemSuiteTable.show(DialogFixture::item(dialog, number), 0);
}

TEST_F(PainterTest, SliderThumbIsWholeAtEitherEnd)
{
    const struct {
        float value;
        double share;  // of the thumb's travel: the slider's width less the thumb's
    } cases[] = {{0.0f, 0.0}, {100.0f, 1.0}, {50.0f, 0.5}};
    run(importDialogId, [&](ModalDialog& dialog) {
        LumoItem slider = item(dialog, blackSlider);
        lumoItemSuiteTable.setMinFloatValue(slider, 0.0f);
        lumoItemSuiteTable.setMaxFloatValue(slider, 100.0f);
        const LumoRect bounds = boundsOf(dialog, blackSlider);
        const int32_t width = bounds.right - bounds.left;
        const int32_t thumb = ItemPainter::sliderThumbWidth;
        const int32_t middle = (bounds.top + bounds.bottom) / 2;
        for (const auto& c : cases) {
            SCOPED_TRACE(c.value);
            lumoItemSuiteTable.setFloatValue(slider, c.value);
            dialog.paint();
            const int32_t left = bounds.left + static_cast<int32_t>(c.share * (width - thumb));
            // The outline's two columns, and the thumb's inside between them.
            for (int32_t x = left; x < left + thumb; ++x) {
                const bool edge = x == left || x == left + thumb - 1;
                EXPECT_EQ(dialog.window().pixel(x, middle), edge ? palette::darkShadow : palette::highlight)
                    << "column " << x - bounds.left;
            }
        }
    });
}

// Pixels of the font's glyphs for the text.
int inkOf(const std::string& text)
{
    int ink = 0;
    for (char character : text) {
        const uint8_t* rows = BitmapFont::glyph(character);
        for (int32_t row = 0; row < BitmapFont::glyphHeight; ++row)
            for (int32_t bit = 0; bit < BitmapFont::glyphWidth; ++bit)
                ink += (rows[row] >> bit) & 1;
    }
    return ink;
}

TEST_F(PainterTest, TextWiderThanItsItemIsShownWhole)
{
    // 14 characters are 84 pixels; the item is 57 wide.
    const std::string text = "-2147483648.00";
    run(importDialogId, [&](ModalDialog& dialog) {
        hideAllBut(dialog, highEndText);
        LumoItem label = item(dialog, highEndText);
        lumoItemSuiteTable.setText(label, text.c_str());
        const LumoRect bounds = boundsOf(dialog, highEndText);
        ASSERT_GT(BitmapFont::textWidth(text), bounds.right - bounds.left);
        for (int32_t justify : {lumoJustifyLeft, lumoJustifyCenter, lumoJustifyRight}) {
            SCOPED_TRACE(justify);
            lumoItemSuiteTable.setJustify(label, justify);
            dialog.paint();
            int ink = 0;
            const DialogImage& window = dialog.window();
            for (int32_t y = 0; y < window.height(); ++y)
                for (int32_t x = 0; x < window.width(); ++x)
                    ink += window.pixel(x, y) == palette::black ? 1 : 0;
            EXPECT_EQ(ink, inkOf(text));
        }
    });
}

}  // namespace
