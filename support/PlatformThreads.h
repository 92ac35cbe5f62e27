// The threads and locks that the worker threads run on: one interface, two
// implementations. On Windows they are Win32's own (a thread of the C
// runtime, a slim reader/writer lock, a condition variable), which leave
// nothing behind when they end: the static POSIX thread library of the
// runtime would keep a TLS slot and handles of every load of the module in
// the host's process. Elsewhere they are POSIX threads. None of them takes
// memory through the module's allocation operators, which serve the host's
// thread only.
#pragma once

#include <cstdint>

#if defined(_WIN32)
#include <windows.h>
#else
#include <pthread.h>
#endif

class PlatformMutex {
public:
    PlatformMutex() = default;
    ~PlatformMutex();
    PlatformMutex(const PlatformMutex&) = delete;
    PlatformMutex& operator=(const PlatformMutex&) = delete;

    void lock();
    void unlock();

private:
    friend class PlatformCondition;
#if defined(_WIN32)
    SRWLOCK lock_ = SRWLOCK_INIT;
#else
    pthread_mutex_t mutex_ = PTHREAD_MUTEX_INITIALIZER;
#endif
};

class PlatformCondition {
public:
    PlatformCondition() = default;
    ~PlatformCondition();
    PlatformCondition(const PlatformCondition&) = delete;
    PlatformCondition& operator=(const PlatformCondition&) = delete;

    // Releases the locked mutex, waits for a notification and locks it again.
    // A wait may also end without one, so callers wait in a loop on what they
    // wait for.
    void wait(PlatformMutex& mutex);
    void notifyOne();
    void notifyAll();

private:
#if defined(_WIN32)
    CONDITION_VARIABLE condition_ = CONDITION_VARIABLE_INIT;
#else
    pthread_cond_t condition_ = PTHREAD_COND_INITIALIZER;
#endif
};

// One thread, started by start and ended by join, which its owner calls
// before it lets the thread object go.
class PlatformThread {
public:
    PlatformThread() = default;
    PlatformThread(const PlatformThread&) = delete;
    PlatformThread& operator=(const PlatformThread&) = delete;

    // Runs routine(argument) on a new thread; false when none could be started.
    bool start(void (*routine)(void*), void* argument);
    // Waits until the thread has ended and gives back what the system held for it.
    void join();

private:
    void (*routine_)(void*) = nullptr;
    void* argument_ = nullptr;
#if defined(_WIN32)
    static unsigned __stdcall run(void* thread);
    HANDLE handle_ = nullptr;
#else
    static void* run(void* thread);
    pthread_t thread_{};
#endif
};

// The processors the system lets the process run on, at least 1.
int32_t processorCount();
