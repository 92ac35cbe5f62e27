// The dialog manager calls the module's procedures from the host's own
// frames, and an exception cannot unwind through them: the module carries
// its own C++ runtime, so the host would abort. Every procedure the module
// hands over therefore runs behind this barrier, which keeps the first
// failure, ends the modal run, and lets the code that started the run
// raise it again once the host has returned. Each is a call from the host,
// so the barrier is also its ModuleEntry.
#pragma once

#include "LumoSuites.h"
#include "ModuleEntry.h"

// Keeps the exception being handled and ends the dialog.
void keepDialogFailure(LumoDialog dialog) noexcept;
// The same for a procedure of one of the dialog's items.
void keepItemFailure(LumoItem item) noexcept;
// Raises the kept failure, if any, and forgets it.
void raiseKeptDialogFailure();

template <auto Procedure>
struct DialogBarrier;

// Item procedures: notify, draw, track and the number texts, each given its
// item first.
template <typename Result, typename... Arguments, Result (*Procedure)(LumoItem, Arguments...)>
struct DialogBarrier<Procedure> {
    static Result call(LumoItem item, Arguments... arguments) noexcept
    {
        const ModuleEntry entry;
        try {
            return Procedure(item, arguments...);
        } catch (...) {
            keepItemFailure(item);
            return Result();
        }
    }
};

// The procedure behind the barrier, to hand to the dialog manager.
template <auto Procedure>
inline constexpr auto guarded = &DialogBarrier<Procedure>::call;
