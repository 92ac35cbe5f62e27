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
    // take is reported and changes nothing. Slider steps and typed texts
    // wait for the end of the input at hand, which the toolkit hands over
    // all at once when the dialog was busy: the steps of one slider in one
    // direction are then taken as one, and only the last text typed into
    // an edit, as the toolkit takes a drag's moves as the last of them.
    void act(const UserAction& action);
    // Input for the item that a widget takes in itself, as an edit takes
    // the keys typed: a waiting action of another item's is taken first,
    // in the order the person gave them.
    void inputFor(const DialogItem& item);

    void itemRedrawnNow(DialogItem& item) override;

    ModalDialog& dialog;

private:
    void draw() override;
    void showDialog();
    // The action folded so far, taken now.
    void actPending();
    void perform(const UserAction& action);
    // Runs a step of the dialog's own, keeping what fails to end the run.
    template <typename Step>
    void attempt(Step step);
    static void closeRequested(Fl_Widget* window, void* data);

    // Owned by the window, as its children.
    std::vector<ItemWidget*> widgets_;
    std::optional<std::string> failure_;
    std::optional<UserAction> pending_;
};
