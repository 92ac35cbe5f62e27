/*
 * Carries text both ways between a toolkit input and its item. A commit remembers the field's
 * state and sends the text to the window as one action; the next sync that brings text compares
 * against that state.
 */
#include "EditItem.h"

#include <FL/Fl.H>

#include "DialogItem.h"
#include "DialogWindow.h"

EditItem::EditItem(DialogItem& item, DialogWindow& window)
    : Fl_Input(item.bounds.left, item.bounds.top, item.width(), item.height()), ItemWidget(item, window)
{
    textsize(itemTextSize);
    when(FL_WHEN_NEVER);
}

void EditItem::syncContent()
{
    if (shownText_ == item.text)
        return;
    shownText_ = item.text;
    // If "12" was committed and the person has typed on to "123" when the answer "12.0" arrives,
    // the field keeps "123".
    const bool wentOn = committed_ && !(*committed_ == field());
    committed_.reset();
    if (!wentOn)
        value(item.text.c_str());
}

EditItem::Field EditItem::field() const
{
    return {value(), position(), mark()};
}

int EditItem::handle(int event)
{
    if (event == FL_KEYBOARD && (Fl::event_key() == FL_Enter || Fl::event_key() == FL_KP_Enter)) {
        commit();
        return 1;
    }
    if (event == FL_KEYBOARD || event == FL_PASTE)
        dialogWindow.inputFor(item);
    if (event == FL_UNFOCUS && changed())
        commit();
    return Fl_Input::handle(event);
}

void EditItem::commit()
{
    clear_changed();
    shownText_.reset();
    committed_ = field();
    UserAction typing = action(UserAction::Kind::type);
    typing.text = value();
    dialogWindow.act(typing);
}
