/*
 * Compares what the host still holds after an import with nothing at all, and ends the process at
 * the first difference. Live memory blocks, buffers and images are counted before the protocol
 * errors are looked at, so a leak is reported ahead of a refused call. The module is pinned
 * separately, once, before the imports begin.
 */
#include "HostInvariants.h"

#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "PluginHost.h"

namespace {

[[noreturn]] void breach(const std::string& what)
{
    std::fprintf(stderr, "import left something behind: %s\n", what.c_str());
    std::abort();
}

void requireNone(const std::vector<std::string>& errors, const char* whose)
{
    // Only the first error is printed, since the abort that follows ends the run.
    if (!errors.empty())
        breach(std::string(whose) + " protocol error: " + errors.front());
}

}  // namespace

void requireNothingLeftBehind(const PluginHost& host)
{
    if (!host.services.liveBlocks.empty())
        breach(std::to_string(host.services.liveBlocks.size()) + " host memory blocks");
    if (host.buffers.liveCount() != 0)
        breach(std::to_string(host.buffers.liveCount()) + " temporary buffers");
    if (host.dialogs.liveImageCount() != 0)
        breach(std::to_string(host.dialogs.liveImageCount()) + " dialog images");
    requireNone(host.services.protocolErrors, "suite");
    requireNone(host.buffers.protocolErrors, "buffer");
    requireNone(host.receiver.protocolErrors, "picture");
}

void keepModuleLoaded(const char* modulePath)
{
    // The handle is dropped on purpose: RTLD_NODELETE keeps the module mapped whatever dlclose
    // calls follow. RTLD_NOW makes an unresolved function fail here instead of in the middle of an
    // import.
    if (dlopen(modulePath, RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE) == nullptr) {
        std::fprintf(stderr, "cannot load %s: %s\n", modulePath, dlerror());
        std::abort();
    }
}
