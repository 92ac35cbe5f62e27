// A user who follows a list of actions: each dialog takes actions from the
// list until it ends; the next dialog goes on from there.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "UserAction.h"

class ModalDialog;

class ActionScript {
public:
    // What becomes of an action the dialog cannot take (error says why):
    // answers a note when the action is moot in this dialog and is left
    // out, or throws ActionError to end the run.
    using Refusal = std::function<std::string(ModalDialog& dialog, const ActionError& error)>;
    // Completes an action from what the dialog shows just before it is
    // taken (the entry a list holds for a choice), or throws ActionError,
    // ending the run, when the dialog would not take it.
    using Preparation = std::function<void(ModalDialog& dialog, UserAction& action)>;

    ActionScript() = default;
    explicit ActionScript(const std::vector<UserAction>& actions);

    // Without a refusal, an action the dialog cannot take ends the run.
    void add(UserAction action, Refusal refusal = nullptr, Preparation prepare = nullptr);

    // Throws ActionError when an action fails or the list runs out first.
    void play(ModalDialog& dialog);
    // Takes the next action, if there is one; throws ActionError when it fails.
    bool playNext(ModalDialog& dialog);
    size_t remaining() const { return steps_.size() - next_; }
    // Whether the list ends the dialog it reaches last: its last action is OK or Cancel.
    bool endsDialog() const;
    // The notes of the actions left out, in their order.
    const std::vector<std::string>& notes() const { return notes_; }

private:
    struct Step {
        UserAction action;
        Refusal refusal;
        Preparation prepare;
    };

    std::vector<Step> steps_;
    size_t next_ = 0;
    std::vector<std::string> notes_;
};
