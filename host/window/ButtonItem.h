// Push buttons, check boxes and radio buttons. A click, or Space while
// the button has the focus, is the user's click on the item; whether that
// ticks it, and what else it unticks, is the dialog's affair. The dialog's
// default button also answers Return.
#pragma once

#include <string>

#include "ItemWidget.h"

template <typename Button>
class ButtonItem : public Button, public ItemWidget {
public:
    ButtonItem(DialogItem& item, DialogWindow& window);

private:
    Fl_Widget& widget() override { return *this; }
    void syncContent() override;
    static void clicked(Fl_Widget* button, void* data);

    std::string shownText_;
};
