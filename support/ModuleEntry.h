// Every call from the host into the module runs inside a ModuleEntry, made
// first thing: PluginMain, the generic dialog procedure and each procedure
// the module hands to the dialog manager. For its span the thread computes
// in the module's floating-point state (FloatingPointState.h); the host's
// comes back when the entry ends, and is lent to the host for each call the
// module makes into it (CallIntoHost). The worker threads that the passes of
// a call start run until its outermost entry ends (WorkerThreads.h). The
// host calls on one thread, one call at a time, so nothing here is locked.
#pragma once

#include "FloatingPointState.h"

class ModuleEntry {
public:
    ModuleEntry();
    ~ModuleEntry();
    ModuleEntry(const ModuleEntry&) = delete;
    ModuleEntry& operator=(const ModuleEntry&) = delete;

    // Whether a call from the host is under way.
    static bool underWay();

private:
    friend class CallIntoHost;

    FloatingPointEnvironment host_;
    ModuleEntry* outer_;
};

// For the span of one call into the host: the host's floating-point state,
// as the innermost entry found it, then the module's again. Outside every
// entry (the module's code driven directly, as its tests do) it changes
// nothing.
class CallIntoHost {
public:
    CallIntoHost();
    ~CallIntoHost();
    CallIntoHost(const CallIntoHost&) = delete;
    CallIntoHost& operator=(const CallIntoHost&) = delete;

private:
    bool lent_;
};
