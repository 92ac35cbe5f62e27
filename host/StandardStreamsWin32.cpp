/*
 * Answers for the standard streams through the C runtime's descriptors and the console behind
 * them.
 */
#include "StandardStreams.h"

#include <fcntl.h>
#include <io.h>
#include <windows.h>

bool isTerminal(std::FILE* stream)
{
    return _isatty(_fileno(stream)) != 0;
}

int terminalColumns(std::FILE* stream)
{
    CONSOLE_SCREEN_BUFFER_INFO information;
    HANDLE console = reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(stream)));
    if (GetConsoleScreenBufferInfo(console, &information) == 0)
        return 80;
    // Both edges are inclusive: a window from column 0 to 119 is 120 wide.
    return information.srWindow.Right - information.srWindow.Left + 1;
}

std::FILE* binaryStandardOutput()
{
    // The C library would write a line feed as CR LF.
    _setmode(_fileno(stdout), _O_BINARY);
    return stdout;
}
