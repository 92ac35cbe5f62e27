#include "ModuleEntry.h"

#include "WorkerThreads.h"

namespace {

// The innermost entry under way; null between calls.
ModuleEntry* innermost = nullptr;

}  // namespace

ModuleEntry::ModuleEntry() : host_(FloatingPointEnvironment::save()), outer_(innermost)
{
    moduleFloatingPoint.install();
    innermost = this;
}

ModuleEntry::~ModuleEntry()
{
    // No thread of the module outlives the host's call.
    if (outer_ == nullptr)
        WorkerThreads::endCall();
    innermost = outer_;
    // The host's exactly as it was, without the flags the module raised,
    // which would trap once the host unmasks them.
    host_.restore();
}

bool ModuleEntry::underWay()
{
    return innermost != nullptr;
}

CallIntoHost::CallIntoHost() : lent_(innermost != nullptr)
{
    if (lent_)
        innermost->host_.restore();
}

CallIntoHost::~CallIntoHost()
{
    // Only the controls: a value the host's function answers may still be on
    // the x87 stack, and the flags it raised are masked in the module.
    if (lent_)
        moduleFloatingPoint.install();
}
