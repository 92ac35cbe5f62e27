// The window of one running dialog: a widget per item, placed where the
// dialog manager placed the item. Input to a widget becomes the user
// action the action files spell, taken by the dialog; after each action
// every widget shows its item as the action left it.
#pragma once

#include <FL/Fl_Double_Window.H>

#include <optional>
#include <string>
#include <vector>

#include "DialogView.h"
#include "UserAction.h"

class ActionScript;
class DialogItem;
class ItemWidget;
class ModalDialog;

class DialogWindow : public Fl_Double_Window, public DialogView {
public:
    explicit DialogWindow(ModalDialog& dialog);
    ~DialogWindow() override;

    // Shows the window until the dialog ends: first the script's actions,
    // then the person's. Throws ActionError when a script's action fails.
    void run(ActionScript* script);

    // An action of the person's, from a widget. One the dialog cannot
    // take is reported and changes nothing.
    void act(const UserAction& action);

    void itemRedrawnNow(DialogItem& item) override;

    ModalDialog& dialog;

private:
    void draw() override;
    void showDialog();
    // Runs a step of the dialog's own, keeping what fails to end the run.
    template <typename Step>
    void attempt(Step step);
    static void closeRequested(Fl_Widget* window, void* data);

    // Owned by the window, as its children.
    std::vector<ItemWidget*> widgets_;
    std::optional<std::string> failure_;
};
