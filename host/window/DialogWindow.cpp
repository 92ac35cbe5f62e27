/*
 * Runs one dialog as a window, playing a script's actions first and then handling toolkit events
 * until the dialog ends or a step fails. Input from the widgets enters through act, which holds
 * slider steps and typed text in pending_ and hands other actions on at once. Whatever waits is
 * taken before a different action, after each round of events and before a close request, so the
 * dialog gets input in the order it was given. Calls into the dialog run inside attempt, which
 * records a failure and then refreshes the widgets from their items.
 */
#include "DialogWindow.h"

#include <FL/Fl.H>
#include <FL/fl_draw.H>

#include <algorithm>
#include <cstdio>
#include <exception>

#include "ActionScript.h"
#include "DialogItem.h"
#include "ItemPainter.h"
#include "ItemWidget.h"
#include "ModalDialog.h"
#include "Palette.h"

namespace {

int32_t widthOf(const LumoRect& bounds)
{
    // An empty or inverted rectangle still gives a window one pixel wide.
    return std::max(1, bounds.right - bounds.left);
}

int32_t heightOf(const LumoRect& bounds)
{
    return std::max(1, bounds.bottom - bounds.top);
}

// Where the dialog manager put the dialog, moved onto a screen smaller than it assumed.
int onScreen(int position, int size, int screenSize)
{
    // With position 900, size 400 and a screen of 1024, the result is 624. A dialog larger than
    // the screen starts at 0.
    return std::clamp(position, 0, std::max(0, screenSize - size));
}

// Whether the later action goes into the earlier one: the earlier one then
// ends where both would have ended.
bool folds(const UserAction& earlier, const UserAction& later)
{
    using Kind = UserAction::Kind;
    if (earlier.kind != later.kind || earlier.item != later.item)
        return false;
    // Steps of +1 and +2 fold, +1 and -1 do not, so a turn back stays an action of its own.
    return later.kind == Kind::type || (later.kind == Kind::step && (earlier.steps < 0) == (later.steps < 0));
}

}  // namespace

DialogWindow::DialogWindow(ModalDialog& dialog)
    : Fl_Double_Window(widthOf(dialog.bounds), heightOf(dialog.bounds)), dialog(dialog)
{
    position(onScreen(dialog.bounds.left, w(), Fl::w()), onScreen(dialog.bounds.top, h(), Fl::h()));
    if (!dialog.source.captioned)
        border(0);
    // Made in the resource's order, which is the order of drawing and of Tab.
    for (const auto& item : dialog.items())
        widgets_.push_back(makeItemWidget(*item, *this));
    end();
    // Equal minimum and maximum sizes keep the person from resizing the window.
    size_range(w(), h(), w(), h());
    callback(closeRequested, this);
    showDialog();
    dialog.view = this;
}

DialogWindow::~DialogWindow()
{
    dialog.view = nullptr;
}

void DialogWindow::run(ActionScript* script)
{
    show();
    while (!dialog.ended() && !failure_) {
        if (script != nullptr && script->remaining() > 0) {
            // Shown as it goes, while the person's input waits for its end.
            attempt([&] { script->playNext(dialog); });
            // This branch never reaches Fl::wait, so the drawing has to be pushed out here.
            Fl::flush();
        } else {
            Fl::wait();
            actPending();
        }
    }
    hide();
    Fl::flush();
    // Thrown only here, after the window is hidden, so that no exception travels through the
    // toolkit's callbacks.
    if (failure_)
        throw ActionError(*failure_);
}

void DialogWindow::act(const UserAction& action)
{
    if (dialog.ended() || failure_)
        return;
    if (pending_ && folds(*pending_, action)) {
        if (action.kind == UserAction::Kind::step)
            pending_->steps += action.steps;
        else
            pending_->text = action.text;
        return;
    }
    actPending();
    if (action.kind == UserAction::Kind::step || action.kind == UserAction::Kind::type)
        pending_ = action;
    else
        perform(action);
}

void DialogWindow::inputFor(const DialogItem& item)
{
    if (pending_ && pending_->item != item.number)
        actPending();
}

void DialogWindow::actPending()
{
    if (!pending_)
        return;
    // Emptied before the action is performed, so that a call back into act meanwhile cannot take
    // it a second time.
    UserAction action = std::move(*pending_);
    pending_.reset();
    perform(action);
}

void DialogWindow::perform(const UserAction& action)
{
    if (dialog.ended() || failure_)
        return;
    attempt([&] {
        // An action the dialog refuses is only reported, and the run goes on. Other exceptions
        // reach attempt and end it, as does an ActionError from a script, which does not pass
        // through here.
        try {
            dialog.perform(action);
        } catch (const ActionError& error) {
            std::fprintf(stderr, "tessary-host: %s\n", error.what());
        }
    });
}

void DialogWindow::itemRedrawnNow(DialogItem& item)
{
    for (ItemWidget* widget : widgets_)
        if (&widget->item == &item)
            widget->sync();
    Fl::flush();
}

template <typename Step>
void DialogWindow::attempt(Step step)
{
    try {
        step();
    } catch (const std::exception& error) {
        failure_ = error.what();
    }
    if (!dialog.ended())
        showDialog();
}

void DialogWindow::showDialog()
{
    if (label() == nullptr || dialog.title != label())
        copy_label(dialog.title.c_str());
    if (w() != widthOf(dialog.bounds) || h() != heightOf(dialog.bounds)) {
        // The old limits allow only the old size, so they change first.
        size_range(widthOf(dialog.bounds), heightOf(dialog.bounds), widthOf(dialog.bounds), heightOf(dialog.bounds));
        size(widthOf(dialog.bounds), heightOf(dialog.bounds));
    }
    for (ItemWidget* widget : widgets_)
        widget->sync();
}

void DialogWindow::draw()
{
    Fl_Double_Window::draw();
    // Panes have a frame just outside their area, whoever draws inside.
    fl_color(flColor(palette::shadow));
    for (ItemWidget* widget : widgets_) {
        const DialogItem& item = widget->item;
        if (item.kind == ItemKind::pane && item.shown)
            fl_rect(item.bounds.left - 1, item.bounds.top - 1, item.width() + 2, item.height() + 2);
    }
}

// The close box and Escape.
void DialogWindow::closeRequested(Fl_Widget*, void* data)
{
    auto* window = static_cast<DialogWindow*>(data);
    // The waiting action may itself end the dialog, which is why ended is asked again before
    // dismissing.
    window->actPending();
    if (!window->dialog.ended())
        window->attempt([window] { window->dialog.dismiss(); });
}
