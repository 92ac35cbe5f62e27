#include "ProcessSignals.h"

#include <csignal>
#include <cstdlib>

#include "AtomicFile.h"

namespace {

constexpr int endingSignals[] = {SIGINT, SIGTERM, SIGHUP};

volatile sig_atomic_t caughtSignal = 0;

sigset_t endingSet()
{
    sigset_t set;
    sigemptyset(&set);
    for (int signal : endingSignals)
        sigaddset(&set, signal);
    return set;
}

// One handler for every ending signal; while it runs the others wait.
void handleEndingSignals(void (*handler)(int), int flags)
{
    struct sigaction action {};
    action.sa_handler = handler;
    action.sa_flags = flags;
    action.sa_mask = endingSet();
    for (int signal : endingSignals)
        sigaction(signal, &action, nullptr);
}

extern "C" void removeTemporariesAndEnd(int signal)
{
    removeTemporaryFiles();
    // The handler was reset to the default on entry; the signal, held back
    // while the handler runs, ends the process as it returns.
    raise(signal);
}

extern "C" void noteSignal(int signal)
{
    caughtSignal = signal;
}

}  // namespace

void removeTemporariesOnEndingSignals()
{
    handleEndingSignals(removeTemporariesAndEnd, SA_RESETHAND);
    std::signal(SIGXFSZ, SIG_IGN);
}

void ignoreBrokenPipes()
{
    std::signal(SIGPIPE, SIG_IGN);
}

EndingSignalsBlocked::EndingSignalsBlocked()
{
    const sigset_t set = endingSet();
    sigprocmask(SIG_BLOCK, &set, nullptr);
}

EndingSignalsBlocked::~EndingSignalsBlocked()
{
    const sigset_t set = endingSet();
    sigprocmask(SIG_UNBLOCK, &set, nullptr);
}

EndingSignalCatch::EndingSignalCatch()
{
    caughtSignal = 0;
    // Without SA_RESTART, so that a wait the signal interrupts returns.
    handleEndingSignals(noteSignal, 0);
}

EndingSignalCatch::~EndingSignalCatch()
{
    removeTemporariesOnEndingSignals();
}

int EndingSignalCatch::caught() const
{
    return caughtSignal;
}

void EndingSignalCatch::endAsAsked(int signal)
{
    std::signal(signal, SIG_DFL);
    const sigset_t set = endingSet();
    sigprocmask(SIG_UNBLOCK, &set, nullptr);
    raise(signal);
    std::abort();
}
