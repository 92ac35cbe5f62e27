// The module's load notification: one line in the load log as the module is
// loaded and one as it is unloaded. The notifications of threads starting
// and ending, the worker threads' and every other thread's of the host's
// process, are not logged: they come under the system's loader lock, and a
// module whose runtime has thread-local storage cannot turn them off.
#include <cstdio>
#include <ctime>

#include "ModuleState.h"
#include "Platform.h"

namespace {

const char* notificationName(DWORD reason)
{
    static const char* const names[] = {
        "DLL_PROCESS_DETACH", "DLL_PROCESS_ATTACH", "DLL_THREAD_ATTACH", "DLL_THREAD_DETACH",
        "DLL_PROCESS_VERIFIER",
    };
    return reason < sizeof names / sizeof names[0] ? names[reason] : "";
}

bool isThreadNotification(DWORD reason)
{
    return reason == DLL_THREAD_ATTACH || reason == DLL_THREAD_DETACH;
}

}  // namespace

int DllMain(HINSTANCE instance, DWORD reason, void*)
{
    if (isThreadNotification(reason))
        return 1;
    if (reason == DLL_PROCESS_ATTACH)
        prepareModuleRuntime(instance);
    if (std::FILE* log = openSystemDriveFile("C:\\LoadLogTextFormat.txt", "a+")) {
        std::time_t now = std::time(nullptr);
        // ctime's text is the 24-character calendar form and its newline.
        std::fprintf(log, "%s DllMain: %s", notificationName(reason), std::ctime(&now));
        std::fclose(log);
    }
    moduleState::moduleInstance = instance;
    if (reason == DLL_PROCESS_DETACH)
        releaseModuleRuntime();
    return 1;
}
