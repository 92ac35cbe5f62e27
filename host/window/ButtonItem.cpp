#include "ButtonItem.h"

#include <FL/Fl_Button.H>
#include <FL/Fl_Check_Button.H>
#include <FL/Fl_Return_Button.H>
#include <FL/Fl_Round_Button.H>

#include "DialogItem.h"
#include "DialogWindow.h"

template <typename Button>
ButtonItem<Button>::ButtonItem(DialogItem& item, DialogWindow& window)
    : Button(item.bounds.left, item.bounds.top, item.width(), item.height()), ItemWidget(item, window)
{
    Button::labelsize(itemTextSize);
    Button::callback(clicked, this);
    if (item.checkable()) {
        // A box of its own, so that a new text does not show over the old.
        Button::box(FL_FLAT_BOX);
        if (item.kind == ItemKind::multiLineCheckBox)
            Button::align(FL_ALIGN_LEFT | FL_ALIGN_INSIDE | FL_ALIGN_WRAP);
    }
}

template <typename Button>
void ButtonItem<Button>::syncContent()
{
    if (item.text != shownText_) {
        shownText_ = item.text;
        Button::copy_label(literalLabel(item.text).c_str());
        Button::redraw();
    }
    // The toolkit ticks a box when clicked; the dialog says whether it stays so.
    if (item.checkable() && (Button::value() != 0) != item.checked)
        Button::value(item.checked ? 1 : 0);
}

template <typename Button>
void ButtonItem<Button>::clicked(Fl_Widget*, void* data)
{
    auto* self = static_cast<ButtonItem*>(data);
    self->dialogWindow.act(self->action(UserAction::Kind::click));
}

template class ButtonItem<Fl_Button>;
template class ButtonItem<Fl_Return_Button>;
template class ButtonItem<Fl_Check_Button>;
template class ButtonItem<Fl_Round_Button>;
