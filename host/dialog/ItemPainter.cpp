/*
 * Draws the standard look of each item kind through a Drawer whose origin is the item's top-left
 * corner. drawDefault picks a routine by kind, and the routines share helpers for text blocks,
 * outlines and radio marks. The drawing and reach both break text with wrap, so the width that
 * reach reports fits the lines that get drawn. drawFrame works on the window image instead,
 * because a pane's border lies outside the item.
 */
#include "ItemPainter.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "BitmapFont.h"

namespace {

// Gap between a text box's edge, or its arrow field, and the text.
constexpr int32_t padding = 3;
constexpr int32_t markSize = 11;  // check box and radio button
constexpr int32_t thumbWidth = ItemPainter::sliderThumbWidth;
constexpr Pixel pictureBackground = rgb(32, 40, 64);

// A radio button's circle and its dot, rows of markSize bits, bit 10 the left column.
constexpr uint16_t radioRing[markSize] = {0x070, 0x18C, 0x202, 0x202, 0x401, 0x401,
                                          0x401, 0x202, 0x202, 0x18C, 0x070};
constexpr uint16_t radioInside[markSize] = {0x000, 0x070, 0x1FC, 0x1FC, 0x3FE, 0x3FE,
                                            0x3FE, 0x1FC, 0x1FC, 0x070, 0x000};
constexpr uint16_t radioDot[markSize] = {0x000, 0x000, 0x000, 0x070, 0x0F8, 0x0F8,
                                         0x0F8, 0x070, 0x000, 0x000, 0x000};

// Breaks text at blanks into lines no wider than width where it can.
std::vector<std::string> wrap(const std::string& text, int32_t width)
{
    std::vector<std::string> lines;
    std::string line;
    size_t at = 0;
    // The <= lets an empty text through once, so there is always at least one line, and keeps the
    // empty word after a trailing blank.
    while (at <= text.size()) {
        size_t end = text.find(' ', at);
        end = end == std::string::npos ? text.size() : end;
        std::string word = text.substr(at, end - at);
        std::string longer = line.empty() ? word : line + " " + word;
        // A word that is too wide by itself is not split: it gets a line of its own, which then
        // runs past width. The test for an empty line keeps such a word from pushing a blank line
        // ahead of it.
        if (!line.empty() && BitmapFont::textWidth(longer) > width) {
            lines.push_back(line);
            line = word;
        } else {
            line = longer;
        }
        at = end + 1;
    }
    lines.push_back(line);
    return lines;
}

Pixel textColor(const DialogItem& item)
{
    return item.enabled ? palette::black : palette::shadow;
}

void outline(Drawer& drawer, const LumoRect& rect, Pixel value)
{
    // Right and bottom are exclusive, so the last column and row inside the rectangle are right -
    // 1 and bottom - 1. The border lies wholly inside rect.
    drawer.fillRect({rect.left, rect.top, rect.right, rect.top + 1}, value);
    drawer.fillRect({rect.left, rect.bottom - 1, rect.right, rect.bottom}, value);
    drawer.fillRect({rect.left, rect.top, rect.left + 1, rect.bottom}, value);
    drawer.fillRect({rect.right - 1, rect.top, rect.right, rect.bottom}, value);
}

// Lines of text in the box, each placed by the item's justification; the
// block is centred in the box's height when `centred`, else at its top.
void drawTextBlock(Drawer& drawer, const DialogItem& item, const std::string& text, const LumoRect& box,
                   bool centred, Pixel value)
{
    std::vector<std::string> lines = wrap(text, box.right - box.left);
    // The gap below the last line is not counted, so that centring goes by the glyphs: a single
    // line is exactly glyphHeight high.
    int32_t blockHeight = static_cast<int32_t>(lines.size()) * BitmapFont::lineHeight -
                          (BitmapFont::lineHeight - BitmapFont::glyphHeight);
    int32_t y = centred ? box.top + (box.bottom - box.top - blockHeight) / 2 : box.top;
    for (const std::string& line : lines) {
        // Negative for a line wider than the box. A centred line then sticks out on both sides and
        // a right-justified one on the left, which is why reach widens a text both ways.
        int32_t room = box.right - box.left - BitmapFont::textWidth(line);
        int32_t x = box.left;
        if (item.justify == lumoJustifyCenter)
            x += room / 2;
        else if (item.justify == lumoJustifyRight)
            x += room;
        drawer.drawText(line, {x, y}, value);
        y += BitmapFont::lineHeight;
    }
}

void drawMarkRows(Drawer& drawer, const uint16_t* rows, int32_t left, int32_t top, Pixel value)
{
    // Clear bits leave the pixel alone, so that the inside, the ring and the dot can be laid over
    // one another.
    for (int32_t row = 0; row < markSize; ++row)
        for (int32_t column = 0; column < markSize; ++column)
            if (rows[row] & (0x400 >> column))
                drawer.plot(left + column, top + row, value);
}

void drawButton(const DialogItem& item, Drawer& drawer)
{
    LumoRect area = drawer.bounds();
    drawer.fillRect(area, palette::face);
    outline(drawer, area, palette::darkShadow);
    // A second outline one pixel further in makes the default button's border two pixels thick.
    if (item.kind == ItemKind::defaultButton)
        outline(drawer, {area.left + 1, area.top + 1, area.right - 1, area.bottom - 1}, palette::darkShadow);
    drawTextBlock(drawer, item, item.text, area, true, textColor(item));
}

void drawCheckable(const DialogItem& item, Drawer& drawer)
{
    LumoRect area = drawer.bounds();
    bool top = item.kind == ItemKind::multiLineCheckBox;
    // With several lines the mark sits beside the first one; otherwise it is centred, at (26 - 11)
    // / 2 = 7 in an item 26 pixels high.
    int32_t markTop = top ? 1 : (area.bottom - markSize) / 2;
    Pixel edge = item.enabled ? palette::darkShadow : palette::shadow;
    Pixel inside = item.enabled ? palette::white : palette::face;
    Pixel tick = textColor(item);
    if (item.kind == ItemKind::radioButton) {
        drawMarkRows(drawer, radioInside, 0, markTop, inside);
        drawMarkRows(drawer, radioRing, 0, markTop, edge);
        if (item.checked)
            drawMarkRows(drawer, radioDot, 0, markTop, tick);
    } else {
        drawer.fillRect({0, markTop, markSize, markTop + markSize}, inside);
        outline(drawer, {0, markTop, markSize, markTop + markSize}, edge);
        if (item.checked) {
            // The tick is drawn twice, the second time one pixel lower, to make it thicker. It
            // covers rows 3 to 8 of the mark and so stays clear of the outline.
            for (int32_t shift = 0; shift < 2; ++shift) {
                drawer.drawLine({2, markTop + 5 + shift}, {4, markTop + 7 + shift}, tick);
                drawer.drawLine({4, markTop + 7 + shift}, {8, markTop + 3 + shift}, tick);
            }
        }
    }
    // The text starts at 11 + 4 = 15, four pixels after the mark. drawTextBlock wraps to this box,
    // so continued lines align with the first and not with the mark.
    LumoRect textBox{markSize + 4, top ? 2 : 0, area.right, area.bottom};
    drawTextBlock(drawer, item, item.text, textBox, !top, textColor(item));
}

// The thumb travels between the two ends so that it is whole at either.
void drawSlider(const DialogItem& item, Drawer& drawer)
{
    LumoRect area = drawer.bounds();
    int32_t middle = area.bottom / 2;
    drawer.fillRect({2, middle - 2, area.right - 2, middle + 2}, palette::white);
    outline(drawer, {2, middle - 2, area.right - 2, middle + 2}, palette::shadow);
    double span = static_cast<double>(item.maximum()) - item.minimum();
    // An empty range puts the thumb at the left end instead of dividing by zero.
    double share = span > 0 ? (item.value() - static_cast<double>(item.minimum())) / span : 0.0;
    // In an item 108 pixels wide the thumb's left edge travels 100, so value 25 of 0 to 100 puts
    // it at 25. An item narrower than the thumb gives no travel, and the clamp below keeps a value
    // outside the range at an end.
    int32_t travel = std::max(area.right - thumbWidth, 0);
    int32_t left = static_cast<int32_t>(std::lround(std::clamp(share, 0.0, 1.0) * travel));
    LumoRect thumb{left, 0, left + thumbWidth, area.bottom};
    drawer.fillRect(thumb, item.enabled ? palette::highlight : palette::face);
    outline(drawer, thumb, item.enabled ? palette::darkShadow : palette::shadow);
}

void drawTextBox(DialogItem& item, Drawer& drawer, const std::string& text, bool withArrow)
{
    LumoRect area = drawer.bounds();
    drawer.fillRect(area, item.enabled ? palette::white : palette::face);
    outline(drawer, area, palette::shadow);
    int32_t textRight = area.right - padding;
    if (withArrow) {
        // The arrow's field is as wide as the item is high, but at most 16 pixels, so a tall list
        // does not lose its text to the arrow.
        int32_t arrowLeft = area.right - std::min(area.bottom, 16);
        drawer.fillRect({arrowLeft, 1, area.right - 1, area.bottom - 1}, palette::face);
        int32_t x = (arrowLeft + area.right) / 2;
        int32_t y = area.bottom / 2 - 1;
        // Rows of 5, 3 and 1 pixels make a triangle pointing down.
        for (int32_t row = 0; row < 3; ++row)
            drawer.drawLine({x - 2 + row, y + row}, {x + 2 - row, y + row}, textColor(item));
        // The text is wrapped and justified in what is left of the arrow, not in the whole item.
        textRight = arrowLeft - padding;
    }
    drawTextBlock(drawer, item, text, {padding, 0, textRight, area.bottom}, true, textColor(item));
}

void drawGroupBox(const DialogItem& item, Drawer& drawer)
{
    LumoRect area = drawer.bounds();
    // The frame's top edge runs through the middle of the caption's height, so the outline starts
    // that far below the item's top.
    int32_t line = BitmapFont::glyphHeight / 2;
    outline(drawer, {0, line, area.right, area.bottom}, palette::shadow);
    if (item.text.empty())
        return;
    int32_t width = BitmapFont::textWidth(item.text);
    // Must follow the outline: it wipes the frame's edge behind the caption, from two pixels
    // before the text at 6 to two pixels after it.
    drawer.fillRect({4, 0, 8 + width, BitmapFont::glyphHeight}, palette::face);
    drawer.drawText(item.text, {6, 0}, textColor(item));
}

// The bitmap at its own size from the top-left corner, clipped to the
// item; the background shows where it does not reach.
void drawPicture(const DialogItem& item, Drawer& drawer)
{
    drawer.clearRect(drawer.bounds());
    if (item.picture != nullptr)
        drawer.drawImage(*item.picture, {0, 0});
}

}  // namespace

Pixel ItemPainter::background(const DialogItem& item)
{
    // ModalDialog builds an item's drawer with this colour, so it is also what a module's own
    // drawing gets from clearRect.
    switch (item.kind) {
    case ItemKind::pane:
    case ItemKind::edit:
    case ItemKind::dropDownList: return palette::white;
    case ItemKind::picture: return pictureBackground;
    default: return dialogBackground;
    }
}

void ItemPainter::drawDefault(DialogItem& item, Drawer& drawer)
{
    switch (item.kind) {
    case ItemKind::defaultButton:
    case ItemKind::button: drawButton(item, drawer); break;
    case ItemKind::pane: drawer.clearRect(drawer.bounds()); break;
    case ItemKind::text:
    case ItemKind::centeredText: drawTextBlock(drawer, item, item.text, drawer.bounds(), false, textColor(item)); break;
    case ItemKind::slider: drawSlider(item, drawer); break;
    case ItemKind::dropDownList: {
        // With no entry selected the box is drawn without text.
        ListEntry* selected = item.list()->selected();
        drawTextBox(item, drawer, selected != nullptr ? selected->text : std::string(), true);
        break;
    }
    case ItemKind::groupBox: drawGroupBox(item, drawer); break;
    case ItemKind::edit: drawTextBox(item, drawer, item.text, false); break;
    case ItemKind::radioButton:
    case ItemKind::checkBox:
    case ItemKind::multiLineCheckBox: drawCheckable(item, drawer); break;
    case ItemKind::picture: drawPicture(item, drawer); break;
    }
}

LumoRect ItemPainter::reach(const DialogItem& item)
{
    LumoRect bounds = item.bounds;
    // Only plain texts may paint beyond their bounds; the caption of a button or check box is cut
    // at the item's edge.
    if (item.kind != ItemKind::text && item.kind != ItemKind::centeredText)
        return bounds;
    int32_t width = bounds.right - bounds.left;
    int32_t widest = 0;
    for (const std::string& line : wrap(item.text, width))
        widest = std::max(widest, BitmapFont::textWidth(line));
    // Wide enough on both sides, whichever way the text is justified.
    int32_t overflow = std::max(widest - width, 0);
    // A line of 120 pixels in an item of 90 moves each side out by 30. Right-justified text needs
    // all 30 on the left, centred text 15 on either side. The height is not widened, so lines
    // below the bottom are still cut off.
    bounds.left -= overflow;
    bounds.right += overflow;
    return bounds;
}

void ItemPainter::drawFrame(const DialogItem& item, DialogImage& window)
{
    if (item.kind != ItemKind::pane)
        return;
    // One pixel outside the item on each side, so the border takes nothing from the pane's own
    // area. The item's drawer could not reach there, hence the one for the whole window.
    LumoRect around{item.bounds.left - 1, item.bounds.top - 1, item.bounds.right + 1, item.bounds.bottom + 1};
    Drawer drawer(window, window.bounds(), dialogBackground);
    outline(drawer, around, palette::shadow);
}
