#include "DialogBarrier.h"

#include <exception>

#include "DialogManager.h"
#include "DialogState.h"

namespace {

std::exception_ptr keptFailure;

// What the run ends with when a procedure failed: not OK.
constexpr int32_t failedRunResult = 2;

}  // namespace

void keepDialogFailure() noexcept
{
    if (!keptFailure)
        keptFailure = std::current_exception();
    try {
        if (LumoDialog dialog = dialogState::dialogRef)
            dialogSuite->endModal(dialog, failedRunResult, 0);
    } catch (...) {
        // The suite is in use while the dialog runs; if even it fails, the
        // run ends without OK anyway and the kept failure is raised.
    }
}

void raiseKeptDialogFailure()
{
    if (!keptFailure)
        return;
    std::exception_ptr failure = keptFailure;
    keptFailure = nullptr;
    std::rethrow_exception(failure);
}
