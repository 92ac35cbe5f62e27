/*
 * Carries the mutex, condition, thread and processor count on pthreads and sysconf. A started
 * thread enters through run, which calls the routine and argument kept in the thread object.
 */
#include "PlatformThreads.h"

#include <unistd.h>

PlatformMutex::~PlatformMutex()
{
    pthread_mutex_destroy(&mutex_);
}

void PlatformMutex::lock()
{
    pthread_mutex_lock(&mutex_);
}

void PlatformMutex::unlock()
{
    pthread_mutex_unlock(&mutex_);
}

PlatformCondition::~PlatformCondition()
{
    pthread_cond_destroy(&condition_);
}

void PlatformCondition::wait(PlatformMutex& mutex)
{
    // Gives up the mutex while asleep and holds it again on return. Wakeups can be spurious, so
    // callers test their condition in a loop.
    pthread_cond_wait(&condition_, &mutex.mutex_);
}

void PlatformCondition::notifyOne()
{
    pthread_cond_signal(&condition_);
}

void PlatformCondition::notifyAll()
{
    pthread_cond_broadcast(&condition_);
}

bool PlatformThread::start(void (*routine)(void*), void* argument)
{
    routine_ = routine;
    argument_ = argument;
    // The new thread reads both fields through this, so they are set first.
    return pthread_create(&thread_, nullptr, &PlatformThread::run, this) == 0;
}

void PlatformThread::join()
{
    pthread_join(thread_, nullptr);
}

void* PlatformThread::run(void* thread)
{
    const PlatformThread& self = *static_cast<const PlatformThread*>(thread);
    self.routine_(self.argument_);
    return nullptr;
}

// The processors online, as the C++ runtime counts them for the host.
int32_t processorCount()
{
    const long online = sysconf(_SC_NPROCESSORS_ONLN);
    return online > 0 ? static_cast<int32_t>(online) : 1;
}
