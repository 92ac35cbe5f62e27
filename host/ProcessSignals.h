// How the host's processes take the signals that end them (SIGINT, SIGTERM,
// SIGHUP): a temporary file is removed first, a batch ends its imports
// first, and the process then ends as the signal asks, so that whoever
// started it sees the signal. Windows ends a console program through its
// console instead, and there these do nothing.
#pragma once

// The ending signals remove the temporary files not yet committed
// (AtomicFile) and end the process. SIGXFSZ makes a write past the
// file-size limit fail with the system's reason rather than end the
// process.
void removeTemporariesOnEndingSignals();

// A pipe whose reader has gone fails the writes into it rather than
// ending the process: for the trace, once the picture is written.
void ignoreBrokenPipes();

// Holds the ending signals back from this thread for its lifetime, so that
// a temporary file is made or committed whole before a signal removes it.
// Not nested.
class EndingSignalsBlocked {
public:
    EndingSignalsBlocked();
    ~EndingSignalsBlocked();
    EndingSignalsBlocked(const EndingSignalsBlocked&) = delete;
    EndingSignalsBlocked& operator=(const EndingSignalsBlocked&) = delete;
};

// For its lifetime an ending signal is only noted, for a process that
// ends its children before it ends itself.
class EndingSignalCatch {
public:
    EndingSignalCatch();
    ~EndingSignalCatch();
    EndingSignalCatch(const EndingSignalCatch&) = delete;
    EndingSignalCatch& operator=(const EndingSignalCatch&) = delete;

    // The signal noted, or 0.
    int caught() const;
    // Ends the process as the signal asks.
    [[noreturn]] void endAsAsked(int signal);
};
