#include "ActionScript.h"

#include "ModalDialog.h"

void ActionScript::play(ModalDialog& dialog)
{
    while (!dialog.ended())
        if (!playNext(dialog))
            throw ActionError("the actions ran out while dialog " + std::to_string(dialog.source.resourceId) +
                              " was still open");
}

bool ActionScript::playNext(ModalDialog& dialog)
{
    if (next_ == actions_.size())
        return false;
    dialog.perform(actions_[next_++]);
    return true;
}
