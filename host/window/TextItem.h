// Static texts, placed by the item's justification at the top of its
// area and wrapped onto more lines where they are too long, and group
// boxes: a frame with the text in a gap of its top edge.
#pragma once

#include <FL/Fl_Box.H>

#include <string>

#include "ItemWidget.h"

class TextItem : public Fl_Box, public ItemWidget {
public:
    TextItem(DialogItem& item, DialogWindow& window);

private:
    Fl_Widget& widget() override { return *this; }
    void syncContent() override;

    std::string shownText_;
    int shownJustify_ = -1;
};

class GroupBoxItem : public Fl_Box, public ItemWidget {
public:
    GroupBoxItem(DialogItem& item, DialogWindow& window);

private:
    Fl_Widget& widget() override { return *this; }
    void syncContent() override;
    void draw() override;

    std::string shownText_;
};
