// The module's load notification: one line in the load log per notification.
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

}  // namespace

int DllMain(HINSTANCE instance, DWORD reason, void*)
{
    if (std::FILE* log = openSystemDriveFile("C:\\LoadLogTextFormat.txt", "a+")) {
        std::time_t now = std::time(nullptr);
        // ctime's text is the 24-character calendar form and its newline.
        std::fprintf(log, "%s DllMain: %s", notificationName(reason), std::ctime(&now));
        std::fclose(log);
    }
    moduleState::moduleInstance = instance;
    return 1;
}
