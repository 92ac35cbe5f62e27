/*
 * Shows a list item's entries in a drop-down menu and sends a picked position to the dialog. Each
 * sync collects the entries' texts, rebuilds the menu only when they changed, and then matches the
 * selection.
 */
#include "ListItem.h"

#include "DialogItem.h"
#include "DialogList.h"
#include "DialogWindow.h"

ListItem::ListItem(DialogItem& item, DialogWindow& window)
    : Fl_Choice(item.bounds.left, item.bounds.top, item.width(), item.height()), ItemWidget(item, window)
{
    textsize(itemTextSize);
    labelsize(itemTextSize);
    callback(picked, this);
}

void ListItem::syncContent()
{
    DialogList& list = *item.list();
    std::vector<std::string> texts;
    for (int32_t i = 0; i < list.count(); ++i)
        texts.push_back(literalLabel(list.at(i).text));
    // An empty list has no texts that differ from the initial ones, yet its menu still needs the
    // end entry; the second test covers that.
    if (texts != shownTexts_ || menu_.empty()) {
        // The strings must be in their final place before the entries take pointers to them.
        shownTexts_ = std::move(texts);
        // A menu made as a table, so that the toolkit reads no '/' in the
        // texts as a submenu; the last entry is all zeros and ends it.
        menu_.assign(shownTexts_.size() + 1, Fl_Menu_Item{});
        for (size_t i = 0; i < shownTexts_.size(); ++i) {
            menu_[i].text = shownTexts_[i].c_str();
            menu_[i].labelsize_ = itemTextSize;
        }
        menu(menu_.data());
    }
    ListEntry* selected = list.selected();
    int index = selected != nullptr ? list.indexOf(selected) : -1;
    // With no selected entry the index is -1 and the menu shows none.
    if (value() != index)
        value(index >= 0 ? &menu_[static_cast<size_t>(index)] : nullptr);
}

void ListItem::picked(Fl_Widget*, void* data)
{
    auto* self = static_cast<ListItem*>(data);
    UserAction choice = self->action(UserAction::Kind::choose);
    choice.entryIndex = self->value();
    if (choice.entryIndex >= 0)
        self->dialogWindow.act(choice);
}
