/*
 * Draws a slider from its item's value and range, and turns mouse and arrow keys into actions on
 * the item. Input does not move the thumb directly: the action goes to the dialog, and a later
 * sync asks for a redraw if the value or range has changed. The values kept here serve only that
 * comparison, while drawing reads the item.
 */
#include "SliderItem.h"

#include <FL/Fl.H>
#include <FL/fl_draw.H>

#include <algorithm>
#include <cmath>

#include "DialogItem.h"
#include "DialogWindow.h"

namespace {

constexpr int thumbWidth = 8;
constexpr int grooveHeight = 4;

}  // namespace

SliderItem::SliderItem(DialogItem& item, DialogWindow& window)
    : Fl_Widget(item.bounds.left, item.bounds.top, item.width(), item.height()), ItemWidget(item, window)
{
    box(FL_FLAT_BOX);
}

void SliderItem::syncContent()
{
    if (item.value() == shownValue_ && item.minimum() == shownMinimum_ && item.maximum() == shownMaximum_)
        return;
    shownValue_ = item.value();
    shownMinimum_ = item.minimum();
    shownMaximum_ = item.maximum();
    redraw();
}

void SliderItem::draw()
{
    draw_box();
    int middle = y() + h() / 2;
    fl_draw_box(FL_DOWN_BOX, x() + 2, middle - grooveHeight / 2, w() - 4, grooveHeight, FL_WHITE);
    // The thumb's centre where the headless window draws it.
    double span = static_cast<double>(item.maximum()) - item.minimum();
    // An empty or reversed range puts the thumb at the left end instead of dividing by zero.
    double share = span > 0 ? (static_cast<double>(item.value()) - item.minimum()) / span : 0.0;
    // In a range of 0 to 200, value 50 is a share of 0.25, which on a slider 101 wide is 25 pixels
    // from the left.
    int centre = x() + static_cast<int>(std::lround(std::clamp(share, 0.0, 1.0) * (w() - 1)));
    Fl_Color thumb = active_r() ? selection_color() : color();
    fl_draw_box(FL_UP_BOX, centre - thumbWidth / 2, y(), thumbWidth, h(), thumb);
    if (Fl::focus() == this)
        draw_focus();
}

int SliderItem::handle(int event)
{
    switch (event) {
    case FL_PUSH:
        if (Fl::event_button() != FL_LEFT_MOUSE)
            return 0;
        // With the focus taken, the arrow keys go to this slider after a click.
        take_focus();
        pointerAction(UserAction::Kind::press);
        return 1;
    case FL_DRAG:
        pointerAction(UserAction::Kind::drag);
        return 1;
    case FL_RELEASE:
        if (Fl::event_button() != FL_LEFT_MOUSE)
            return 0;
        pointerAction(UserAction::Kind::release);
        return 1;
    case FL_KEYBOARD: {
        int key = Fl::event_key();
        int steps = key == FL_Left || key == FL_Down ? -1 : key == FL_Right || key == FL_Up ? 1 : 0;
        // Other keys are left untaken, so that the toolkit can use them, as it does Tab to move
        // the focus.
        if (steps == 0)
            return 0;
        UserAction step = action(UserAction::Kind::step);
        step.steps = steps;
        dialogWindow.act(step);
        return 1;
    }
    case FL_FOCUS:
    case FL_UNFOCUS:
        // Taking the event is what accepts the focus, and the redraw adds or removes its frame.
        redraw();
        return 1;
    default:
        return Fl_Widget::handle(event);
    }
}
