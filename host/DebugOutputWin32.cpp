/*
 * Installs a process-wide exception handler that picks out debug-print exceptions, copies their
 * text to a file and resumes the program. Other exceptions are passed on to the next handler
 * untouched.
 */
#include "DebugOutputWin32.h"

#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// The message's length with its terminator, then its address.
constexpr DWORD messageParameters = 2;

LONG CALLBACK appendDebugOutput(EXCEPTION_POINTERS* exception)
{
    const EXCEPTION_RECORD* record = exception->ExceptionRecord;
    if (record->ExceptionCode != DBG_PRINTEXCEPTION_C || record->NumberParameters < messageParameters)
        return EXCEPTION_CONTINUE_SEARCH;
    const char* message = reinterpret_cast<const char*>(record->ExceptionInformation[1]);
    const char* path = std::getenv("TESSARY_DEBUG_OUTPUT");
    if (message != nullptr && path != nullptr) {
        if (std::FILE* channel = std::fopen(path, "ab")) {
            // The length given counts the terminator; strnlen drops it and never reads beyond that
            // length. Closing after each message gets the text out of stdio's buffer at once.
            std::fwrite(message, 1, strnlen(message, record->ExceptionInformation[0]), channel);
            std::fclose(channel);
        }
    }
    // Seen, as a debugger would: the call returns.
    return EXCEPTION_CONTINUE_EXECUTION;
}

}  // namespace

void catchDebugOutput()
{
    // A static local is initialised once, even with concurrent callers, so the handler is added a
    // single time. The 1 puts it ahead of the handlers already registered.
    static const PVOID handler = AddVectoredExceptionHandler(1, appendDebugOutput);
    (void)handler;
}
