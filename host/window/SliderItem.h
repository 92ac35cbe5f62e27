// A slider. Its thumb stands where the dialog manager maps the item's
// value across its width; a press, drag and release of the mouse are the
// user's on the item, and the arrow keys step it.
#pragma once

#include <FL/Fl_Widget.H>

#include "ItemWidget.h"

class SliderItem : public Fl_Widget, public ItemWidget {
public:
    SliderItem(DialogItem& item, DialogWindow& window);

private:
    Fl_Widget& widget() override { return *this; }
    void syncContent() override;
    void draw() override;
    int handle(int event) override;

    float shownValue_ = 0.0f;
    float shownMinimum_ = 0.0f;
    float shownMaximum_ = 0.0f;
};
