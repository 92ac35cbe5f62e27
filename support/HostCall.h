// The host call under way, and the calls the module makes into the host.
// The host calls one selector at a time on one thread, so nothing here is
// locked.
#pragma once

#include "HostSuites.h"
#include "ModuleEntry.h"

namespace moduleState {

// Broker of the current call; null between calls. The suite references and
// the allocation operators work only while it is set.
extern SuiteBroker* suiteBroker;

}  // namespace moduleState

// The broker of a call as the module calls it: a table of the module's whose
// operations call the host's broker with hostCall. Null for null.
SuiteBroker* brokerCalledInHostState(SuiteBroker* hostBroker);

// A parameter's own type, which hostCall's arguments are converted to rather
// than deduced from.
template <typename Parameter>
struct HostParameter {
    using type = Parameter;
};

// Calls one of the host's functions (a suite's, a parameter block's) in the
// host's floating-point state (CallIntoHost). The arguments are converted to
// the function's parameters before, in the module's state, so that no
// conversion of the module's rounds or traps as the host's state would have
// it.
template <typename Result, typename... Parameters>
Result hostCall(Result (*function)(Parameters...), typename HostParameter<Parameters>::type... arguments)
{
    const CallIntoHost lent;
    return function(arguments...);
}
