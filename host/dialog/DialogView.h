// A front end that shows a running dialog on a screen. It makes the user's
// actions through the dialog; what the dialog tells it here is what happens
// between them: an item the module wants on the screen at once, inside a
// long pass that holds up the user's next action.
#pragma once

class DialogItem;

class DialogView {
public:
    // The item's pixels in the dialog's window image are new.
    virtual void itemRedrawnNow(DialogItem& item) = 0;

protected:
    ~DialogView() = default;
};
