// The widget of one dialog item. It shows what the item's model holds, as
// the dialog manager keeps it, and hands the person's input on to the
// dialog window as user actions; it decides nothing itself.
#pragma once

#include <FL/Enumerations.H>
#include <FL/Fl_Widget.H>

#include <string>

#include "DialogImage.h"
#include "UserAction.h"

class DialogItem;
class DialogWindow;

// The size of the items' texts on the screen, to fit the dialog units.
inline constexpr Fl_Fontsize itemTextSize = 11;

class ItemWidget {
public:
    ItemWidget(DialogItem& item, DialogWindow& window) : item(item), dialogWindow(window) {}
    virtual ~ItemWidget() = default;
    ItemWidget(const ItemWidget&) = delete;
    ItemWidget& operator=(const ItemWidget&) = delete;

    // Shows the item as its model holds it now: place, visibility,
    // enabled state and what its kind shows.
    void sync();

    DialogItem& item;

protected:
    virtual Fl_Widget& widget() = 0;
    virtual void syncContent() = 0;
    // The user's action of this kind on the item.
    UserAction action(UserAction::Kind kind) const;
    // The mouse's press, move or release at the toolkit's event point, in
    // the item's pixels. The toolkit folds the last moves before a fast
    // release into it; a release away from the last point reported is
    // told as the drag there first, as the pointer went.
    void pointerAction(UserAction::Kind kind);

    DialogWindow& dialogWindow;

private:
    LumoPoint lastPointer_{};
};

// The widget for the item's kind, added to the window being built, which
// owns it from then on as toolkit windows own their children.
ItemWidget* makeItemWidget(DialogItem& item, DialogWindow& window);

// The toolkit reads '@' and '&' in labels as symbols and shortcuts; doubled
// they show as themselves.
std::string literalLabel(const std::string& text);

inline Fl_Color flColor(Pixel pixel)
{
    return fl_rgb_color(pixel.red, pixel.green, pixel.blue);
}
