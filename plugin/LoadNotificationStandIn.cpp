// Where there is no Windows loader, the module's own constructor and
// destructor stand in for it: they deliver the load notifications to the
// module's DllMain, as the system calls it on Windows. Every module that
// cmake/PluginModule.cmake builds for ELF carries this file; like the
// Windows runtime's default, a module without a DllMain gets none called.
#include <dlfcn.h>

#include "Platform.h"

int DllMain(HINSTANCE instance, DWORD reason, void* reserved) __attribute__((weak));

namespace {

HINSTANCE thisModule()
{
    Dl_info info;
    if (dladdr(reinterpret_cast<void*>(&thisModule), &info) == 0)
        return nullptr;
    return info.dli_fbase;
}

void notify(DWORD reason)
{
    if (DllMain != nullptr)
        DllMain(thisModule(), reason, nullptr);
}

__attribute__((constructor)) void processAttach()
{
    notify(DLL_PROCESS_ATTACH);
}

__attribute__((destructor)) void processDetach()
{
    notify(DLL_PROCESS_DETACH);
}

}  // namespace
