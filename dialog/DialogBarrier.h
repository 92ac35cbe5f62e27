// The dialog manager calls the module's procedures from the host's own
// frames, and an exception cannot unwind through them: the module carries
// its own C++ runtime, so the host would abort. Every procedure the module
// hands over therefore runs behind this barrier, which keeps the first
// failure, ends the modal run, and lets the code that started the run
// raise it again once the host has returned.
#pragma once

#include "LumoSuites.h"

// Keeps the exception being handled and ends the running dialog.
void keepDialogFailure() noexcept;
// Raises the kept failure, if any, and forgets it.
void raiseKeptDialogFailure();

template <auto Procedure>
struct DialogBarrier;

template <typename Result, typename... Arguments, Result (*Procedure)(Arguments...)>
struct DialogBarrier<Procedure> {
    static Result call(Arguments... arguments) noexcept
    {
        try {
            return Procedure(arguments...);
        } catch (...) {
            keepDialogFailure();
            return Result();
        }
    }
};

// The procedure behind the barrier, to hand to the dialog manager.
template <auto Procedure>
inline constexpr auto guarded = &DialogBarrier<Procedure>::call;
