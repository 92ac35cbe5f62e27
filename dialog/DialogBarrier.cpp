#include "DialogBarrier.h"

#include <exception>

#include "DialogManager.h"

namespace {

std::exception_ptr keptFailure;

// What the run ends with when a procedure failed: not OK.
constexpr int32_t failedRunResult = 2;

}  // namespace

void keepDialogFailure(LumoDialog dialog) noexcept
{
    if (!keptFailure)
        keptFailure = std::current_exception();
    try {
        if (dialog != nullptr)
            dialogSuite->endModal(dialog, failedRunResult, 0);
    } catch (...) {
        // The suite is in use while the dialog runs; if even it fails, the
        // run ends without OK anyway and the kept failure is raised.
    }
}

void keepItemFailure(LumoItem item) noexcept
{
    LumoDialog dialog = nullptr;
    try {
        dialog = itemSuite->getDialog(item);
    } catch (...) {
    }
    keepDialogFailure(dialog);
}

void raiseKeptDialogFailure()
{
    if (!keptFailure)
        return;
    std::exception_ptr failure = keptFailure;
    keptFailure = nullptr;
    std::rethrow_exception(failure);
}
