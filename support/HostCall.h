// The host call under way. The host calls one selector at a time on one
// thread, so nothing here is locked.
#pragma once

#include "HostSuites.h"

namespace moduleState {

// Broker of the current call; null between calls. The suite references and
// the allocation operators work only while it is set.
extern SuiteBroker* suiteBroker;

}  // namespace moduleState
