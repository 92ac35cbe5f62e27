// The import path with the user and the import dialog: after the file is
// opened, a user plays the actions of import-dialog.actions (stretch,
// levels, zoom, plane), skipping any the dialog cannot take, then presses OK.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "HostInvariants.h"
#include "ModalDialog.h"
#include "PluginHost.h"
#include "TemporaryFile.h"
#include "UserAction.h"

namespace {

const std::vector<UserAction>& dialogActions()
{
    static const std::vector<UserAction> actions = readUserActions(FUZZ_DIALOG_ACTIONS);
    return actions;
}

void playWhatTheDialogTakes(ModalDialog& dialog)
{
    for (const UserAction& action : dialogActions()) {
        if (dialog.ended())
            return;
        try {
            dialog.perform(action);
        } catch (const ActionError&) {
            // A disabled button or a list with fewer entries: the user goes on.
        }
    }
    if (!dialog.ended())
        dialog.perform(UserAction(UserAction::Kind::ok));
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    keepModuleLoaded(FITS_MODULE_PATH);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const TemporaryFile file(data, size);
    PluginHost host(FITS_MODULE_PATH);
    host.noInteraction = false;
    host.withDialogs = true;
    host.dialogs.user = playWhatTheDialogTakes;
    host.importFile(file.path());
    requireNothingLeftBehind(host);
    return 0;
}
