#include "PlatformThreads.h"

#include <process.h>

PlatformMutex::~PlatformMutex() = default;

void PlatformMutex::lock()
{
    AcquireSRWLockExclusive(&lock_);
}

void PlatformMutex::unlock()
{
    ReleaseSRWLockExclusive(&lock_);
}

PlatformCondition::~PlatformCondition() = default;

void PlatformCondition::wait(PlatformMutex& mutex)
{
    SleepConditionVariableSRW(&condition_, &mutex.lock_, INFINITE, 0);
}

void PlatformCondition::notifyOne()
{
    WakeConditionVariable(&condition_);
}

void PlatformCondition::notifyAll()
{
    WakeAllConditionVariable(&condition_);
}

// A thread of the C runtime, so that the runtime's own data for it is made
// and given back with it.
bool PlatformThread::start(void (*routine)(void*), void* argument)
{
    routine_ = routine;
    argument_ = argument;
    handle_ = reinterpret_cast<HANDLE>(_beginthreadex(nullptr, 0, &PlatformThread::run, this, 0, nullptr));
    return handle_ != nullptr;
}

void PlatformThread::join()
{
    WaitForSingleObject(handle_, INFINITE);
    CloseHandle(handle_);
    handle_ = nullptr;
}

unsigned __stdcall PlatformThread::run(void* thread)
{
    const PlatformThread& self = *static_cast<const PlatformThread*>(thread);
    self.routine_(self.argument_);
    return 0;
}

// The processors of the process's affinity mask, as the C++ runtime counts
// them for the host.
int32_t processorCount()
{
    DWORD_PTR process = 0;
    DWORD_PTR system = 0;
    if (GetProcessAffinityMask(GetCurrentProcess(), &process, &system) == 0 || process == 0)
        return 1;
    int32_t count = 0;
    for (; process != 0; process &= process - 1)
        ++count;
    return count;
}
