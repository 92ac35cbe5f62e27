// Module-wide state of the entry point. The host calls one selector at a
// time on one thread, so none of it is locked.
#pragma once

#include "HostSuites.h"

struct PersistentOptions;

namespace moduleState {

// Broker of the current call; null between calls. The suite references and
// the allocation operators work only while it is set.
extern SuiteBroker* suiteBroker;
// Copy of the data word: the handle that holds the persistent options.
extern HostHandle dataHandle;
// The persistent options, locked for the duration of a call.
extern PersistentOptions* persistentOptions;
// True from module load until the first plug-in object has been created.
extern bool freshLoad;
// Set at load; identifies this module to the platform.
extern void* moduleInstance;

}  // namespace moduleState
