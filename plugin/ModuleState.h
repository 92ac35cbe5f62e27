// Module-wide state of the entry point, beside the broker of the call under
// way (HostCall.h, in support/ for the layers beneath). The host calls one
// selector at a time on one thread, so none of it is locked.
#pragma once

#include "HostCall.h"
#include "HostSuites.h"

class FitsFormatPlugin;
struct PersistentOptions;

namespace moduleState {

// Copy of the data word: the handle that holds the persistent options.
extern HostHandle dataHandle;
// The persistent options, locked for the duration of a call.
extern PersistentOptions* persistentOptions;
// The object of the import under way, null when none is. The options record
// names the same object; a record that names another was left by an earlier
// load, or by a call that could not lock it, and is not trusted.
extern FitsFormatPlugin* livePlugin;
// Set at load; identifies this module to the platform.
extern void* moduleInstance;

}  // namespace moduleState
