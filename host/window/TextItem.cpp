/*
 * Shows static texts and group box frames, with labels taken from their items. A sync that finds
 * the shown values unchanged does nothing; otherwise it copies the new label and redraws.
 */
#include "TextItem.h"

#include <FL/fl_draw.H>

#include "DialogItem.h"

namespace {

Fl_Align alignFor(int32_t justify)
{
    Fl_Align align = FL_ALIGN_INSIDE | FL_ALIGN_TOP | FL_ALIGN_WRAP;
    if (justify == lumoJustifyLeft)
        align |= FL_ALIGN_LEFT;
    else if (justify == lumoJustifyRight)
        align |= FL_ALIGN_RIGHT;
    // With neither side set, the toolkit centres the text across the area.
    return align;
}

}  // namespace

TextItem::TextItem(DialogItem& item, DialogWindow& window)
    : Fl_Box(item.bounds.left, item.bounds.top, item.width(), item.height()), ItemWidget(item, window)
{
    // A box of its own, so that a new text does not show over the old.
    box(FL_FLAT_BOX);
    labelsize(itemTextSize);
}

void TextItem::syncContent()
{
    if (item.text == shownText_ && item.justify == shownJustify_)
        return;
    shownText_ = item.text;
    shownJustify_ = item.justify;
    copy_label(literalLabel(item.text).c_str());
    align(alignFor(item.justify));
    redraw();
}

GroupBoxItem::GroupBoxItem(DialogItem& item, DialogWindow& window)
    : Fl_Box(item.bounds.left, item.bounds.top, item.width(), item.height()), ItemWidget(item, window)
{
    labelsize(itemTextSize);
}

void GroupBoxItem::syncContent()
{
    if (item.text == shownText_)
        return;
    shownText_ = item.text;
    copy_label(literalLabel(item.text).c_str());
    redraw();
}

void GroupBoxItem::draw()
{
    // Only the frame and the text: the items inside draw themselves.
    int middle = labelsize() / 2;
    // At label size 11 the frame starts 5 pixels down, so its top edge runs behind the text.
    fl_draw_box(FL_ENGRAVED_FRAME, x(), y() + middle, w(), h() - middle, color());
    // Without a text the edge stays whole, with no gap.
    if (label() == nullptr || *label() == '\0')
        return;
    fl_font(labelfont(), labelsize());
    int textWidth = static_cast<int>(fl_width(label()));
    constexpr int inset = 6;
    fl_color(color());
    // This fill in the background colour cuts the gap, 2 pixels wider than the text on each side,
    // so it must come after the frame and before the text.
    fl_rectf(x() + inset - 2, y(), textWidth + 4, labelsize() + 2);
    draw_label(x() + inset, y(), textWidth, labelsize() + 2, FL_ALIGN_LEFT | FL_ALIGN_INSIDE);
}
