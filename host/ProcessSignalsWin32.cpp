/*
 * Gives Windows bodies for the signal functions that do nothing, except that endAsAsked exits.
 */
#include "ProcessSignals.h"

#include <cstdlib>

void removeTemporariesOnEndingSignals() {}

void ignoreBrokenPipes() {}

EndingSignalsBlocked::EndingSignalsBlocked() = default;

EndingSignalsBlocked::~EndingSignalsBlocked() = default;

EndingSignalCatch::EndingSignalCatch() = default;

EndingSignalCatch::~EndingSignalCatch() = default;

int EndingSignalCatch::caught() const
{
    return 0;
}

void EndingSignalCatch::endAsAsked(int signal)
{
    // Signal 2, for example, exits with code 130.
    std::exit(128 + signal);
}
