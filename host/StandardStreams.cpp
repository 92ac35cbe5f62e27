/*
 * Answers for the standard streams through POSIX calls on their descriptors.
 */
#include "StandardStreams.h"

#include <sys/ioctl.h>
#include <unistd.h>

bool isTerminal(std::FILE* stream)
{
    return isatty(fileno(stream)) != 0;
}

int terminalColumns(std::FILE* stream)
{
    // Zero columns count as no answer, like a failed call.
    struct winsize size {};
    if (ioctl(fileno(stream), TIOCGWINSZ, &size) != 0 || size.ws_col == 0)
        return 80;
    return size.ws_col;
}

std::FILE* binaryStandardOutput()
{
    return stdout;
}
