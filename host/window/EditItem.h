// An edit field with the toolkit's own editing: caret, selection, copy and
// paste. Its text is committed, as the user's typing of it into the item,
// on Return and when the focus leaves it changed; the item's text comes
// back as the dialog shows it. A change the module makes while the person
// is typing replaces the typing, as the module wants it shown, except the
// answer to the field's own commit when the person went on in the field
// before it came: what they typed or selected since is theirs, and its
// commit goes into the one answered.
#pragma once

#include <FL/Fl_Input.H>

#include <optional>
#include <string>

#include "ItemWidget.h"

class EditItem : public Fl_Input, public ItemWidget {
public:
    EditItem(DialogItem& item, DialogWindow& window);

private:
    Fl_Widget& widget() override { return *this; }
    void syncContent() override;
    int handle(int event) override;
    void commit();

    // What the field was last given from the item; empty after a commit,
    // so that the dialog's answer is shown even when it reads the same.
    std::optional<std::string> shownText_;
    // The field as the last commit left it, until the dialog's answer comes.
    struct Field {
        std::string text;
        int position;
        int mark;
        bool operator==(const Field& other) const
        {
            return text == other.text && position == other.position && mark == other.mark;
        }
    };
    Field field() const;
    std::optional<Field> committed_;
};
