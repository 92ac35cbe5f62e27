#include "ActionScript.h"

#include "ModalDialog.h"

void ActionScript::play(ModalDialog& dialog)
{
    while (!dialog.ended()) {
        if (next_ == actions_.size())
            throw ActionError("the actions ran out while dialog " + std::to_string(dialog.source.resourceId) +
                              " was still open");
        dialog.perform(actions_[next_++]);
    }
}
