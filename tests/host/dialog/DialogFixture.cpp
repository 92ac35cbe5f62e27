/*
 * Drives a dialog through the Dialog suite's modal call with the test's callback installed as its
 * user, so the callback runs between opening and closing. A failed action recorded for the latest
 * run becomes a test failure as soon as the call returns, while protocol errors gather in the
 * shared dialog manager until teardown reports them.
 */
#include "DialogFixture.h"

#include <sstream>

#include "UserAction.h"

DialogFixture::DialogFixture()
{
    dialogs.resources = ModuleResources(FITS_MODULE_PATH);
}

void DialogFixture::TearDown()
{
    if (!protocolErrorsExpected)
        for (const std::string& error : dialogs.protocolErrors)
            ADD_FAILURE() << "protocol error: " << error;
}

int32_t DialogFixture::run(int32_t resourceId, const std::function<void(ModalDialog&)>& user, LumoInitProc init)
{
    dialogs.user = [&user](ModalDialog& dialog) {
        user(dialog);
        // A callback that ended the dialog itself keeps its own result.
        if (!dialog.ended())
            dialog.end(0, false);
    };
    int32_t result =
        lumoDialogSuiteTable.runModal(dialogs.pluginReference(), "test dialog", resourceId, 0, init, 0, nullptr);
    // An action the test did not expect to fail ends the run early.
    if (!dialogs.runs.empty() && !dialogs.runs.back().failure.empty())
        ADD_FAILURE() << dialogs.runs.back().failure;
    return result;
}

void DialogFixture::act(ModalDialog& dialog, const std::string& lines)
{
    std::istringstream input(lines);
    for (const UserAction& action : parseUserActions(input, "test"))
        dialog.perform(action);
}

LumoItem DialogFixture::item(ModalDialog& dialog, int32_t number)
{
    return lumoDialogSuiteTable.getItem(&dialog, number);
}
