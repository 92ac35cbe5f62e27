/*
 * Turns the calling thread's last error code into one line, such as "Access is denied (5)", or
 * "error (n)" when the system has no text for it.
 */
#include "Win32Error.h"

#include <windows.h>

std::string lastErrorText()
{
    // Read first, because later calls may overwrite it.
    DWORD code = GetLastError();
    char text[512];
    DWORD length = FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, code, 0, text,
                                  sizeof text, nullptr);
    // Without its line break, which the message ends with.
    while (length > 0 && (text[length - 1] == '\n' || text[length - 1] == '\r' || text[length - 1] == '.'))
        --length;
    std::string words(text, length);
    return (words.empty() ? "error" : words) + " (" + std::to_string(code) + ")";
}
