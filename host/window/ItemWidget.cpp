/*
 * Keeps a toolkit widget in step with its dialog item and turns mouse events into user actions on
 * that item. The sync step compares place, visibility and enabled state with the item, touches the
 * widget only where they differ, then leaves the content to the derived class. Actions carry the
 * item's number and go out through the dialog window. The factory picks the widget class once,
 * from the item's draw procedure and kind.
 */
#include "ItemWidget.h"

#include <FL/Fl.H>
#include <FL/Fl_Button.H>
#include <FL/Fl_Check_Button.H>
#include <FL/Fl_Return_Button.H>
#include <FL/Fl_Round_Button.H>

#include <algorithm>

#include "ButtonItem.h"
#include "DialogItem.h"
#include "DialogWindow.h"
#include "EditItem.h"
#include "ListItem.h"
#include "PixelItem.h"
#include "SliderItem.h"
#include "TextItem.h"

void ItemWidget::sync()
{
    Fl_Widget& shown = widget();
    const LumoRect& bounds = item.bounds;
    // A negative extent becomes 0 before the comparison, so such an item does not count as moved
    // at each sync.
    int width = std::max(0, item.width());
    int height = std::max(0, item.height());
    if (shown.x() != bounds.left || shown.y() != bounds.top || shown.w() != width || shown.h() != height) {
        shown.resize(bounds.left, bounds.top, width, height);
        // The whole window is redrawn because the place the widget left must be painted too.
        dialogWindow.redraw();
    }
    if (item.shown && !shown.visible())
        shown.show();
    else if (!item.shown && shown.visible())
        shown.hide();
    if (item.enabled && !shown.active())
        shown.activate();
    else if (!item.enabled && shown.active())
        shown.deactivate();
    syncContent();
}

UserAction ItemWidget::action(UserAction::Kind kind) const
{
    UserAction made(kind);
    made.item = item.number;
    return made;
}

void ItemWidget::pointerAction(UserAction::Kind kind)
{
    Fl_Widget& shown = widget();
    UserAction pointer = action(kind);
    // Event points are relative to the window: an event at (57, 40) on a widget at (50, 30)
    // becomes (7, 10).
    pointer.point = {Fl::event_x() - shown.x(), Fl::event_y() - shown.y()};
    // After a last point of (10, 5), a release at (14, 5) sends a drag to (14, 5) and then the
    // release there.
    if (kind == UserAction::Kind::release &&
        (pointer.point.x != lastPointer_.x || pointer.point.y != lastPointer_.y)) {
        UserAction drag = pointer;
        drag.kind = UserAction::Kind::drag;
        dialogWindow.act(drag);
    }
    lastPointer_ = pointer.point;
    dialogWindow.act(pointer);
}

ItemWidget* makeItemWidget(DialogItem& item, DialogWindow& window)
{
    // What the module draws itself, and what only the dialog manager draws,
    // is shown as the dialog manager's pixels.
    if (item.drawProc != nullptr || item.kind == ItemKind::pane || item.kind == ItemKind::picture)
        return new PixelItem(item, window);
    // The two text kinds leave the switch for the plain text widget below.
    switch (item.kind) {
    case ItemKind::defaultButton: return new ButtonItem<Fl_Return_Button>(item, window);
    case ItemKind::button: return new ButtonItem<Fl_Button>(item, window);
    case ItemKind::checkBox:
    case ItemKind::multiLineCheckBox: return new ButtonItem<Fl_Check_Button>(item, window);
    case ItemKind::radioButton: return new ButtonItem<Fl_Round_Button>(item, window);
    case ItemKind::slider: return new SliderItem(item, window);
    case ItemKind::dropDownList: return new ListItem(item, window);
    case ItemKind::edit: return new EditItem(item, window);
    case ItemKind::groupBox: return new GroupBoxItem(item, window);
    case ItemKind::text:
    case ItemKind::centeredText:
    case ItemKind::pane:
    case ItemKind::picture: break;
    }
    return new TextItem(item, window);
}

std::string literalLabel(const std::string& text)
{
    std::string label;
    for (char c : text) {
        // "A&B" becomes "A&&B".
        if (c == '@' || c == '&')
            label += c;
        label += c;
    }
    return label;
}
