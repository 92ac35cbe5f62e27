// A drop-down list: the item's entries as a menu, its selected entry shown.
// Picking an entry is the user's choice of it, by position.
#pragma once

#include <FL/Fl_Choice.H>
#include <FL/Fl_Menu_Item.H>

#include <string>
#include <vector>

#include "ItemWidget.h"

class ListItem : public Fl_Choice, public ItemWidget {
public:
    ListItem(DialogItem& item, DialogWindow& window);

private:
    Fl_Widget& widget() override { return *this; }
    void syncContent() override;
    static void picked(Fl_Widget* list, void* data);

    // The texts the menu shows, which its entries point into.
    std::vector<std::string> shownTexts_;
    std::vector<Fl_Menu_Item> menu_;
};
