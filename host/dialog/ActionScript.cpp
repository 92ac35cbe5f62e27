/*
 * Feeds dialogs the steps of one list in order. The position next_ outlasts each play, so the next
 * dialog takes up where the last one ended.
 */
#include "ActionScript.h"

#include "ModalDialog.h"

ActionScript::ActionScript(const std::vector<UserAction>& actions)
{
    for (const UserAction& action : actions)
        add(action);
}

void ActionScript::add(UserAction action, Refusal refusal, Preparation prepare)
{
    steps_.push_back({std::move(action), std::move(refusal), std::move(prepare)});
}

void ActionScript::play(ModalDialog& dialog)
{
    while (!dialog.ended())
        if (!playNext(dialog))
            throw ActionError("the actions ran out while dialog " + std::to_string(dialog.source.resourceId) +
                              " was still open");
}

bool ActionScript::playNext(ModalDialog& dialog)
{
    if (next_ == steps_.size())
        return false;
    // The position moves on before the step runs, so a step that throws is not taken again.
    const Step& step = steps_[next_++];
    UserAction action = step.action;
    // This works on the copy, so the stored step stays as it was added. It stands outside the try:
    // an ActionError from here ends the run even when the step has a refusal.
    if (step.prepare)
        step.prepare(dialog, action);
    try {
        dialog.perform(action);
    } catch (const ActionError& error) {
        // The dialog refuses an action before it changes anything.
        if (!step.refusal)
            throw;
        notes_.push_back(step.refusal(dialog, error));
    }
    return true;
}

bool ActionScript::endsDialog() const
{
    if (steps_.empty())
        return false;
    UserAction::Kind last = steps_.back().action.kind;
    return last == UserAction::Kind::ok || last == UserAction::Kind::cancel;
}
