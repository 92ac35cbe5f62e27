// A user who follows a list of actions: each dialog takes actions from the
// list until it ends; the next dialog goes on from there.
#pragma once

#include <cstddef>
#include <vector>

#include "UserAction.h"

class ModalDialog;

class ActionScript {
public:
    explicit ActionScript(std::vector<UserAction> actions) : actions_(std::move(actions)) {}

    // Throws ActionError when an action fails or the list runs out first.
    void play(ModalDialog& dialog);
    // Takes the next action, if there is one; throws ActionError when it fails.
    bool playNext(ModalDialog& dialog);
    size_t remaining() const { return actions_.size() - next_; }

private:
    std::vector<UserAction> actions_;
    size_t next_ = 0;
};
