#include "RealtimeGuard.h"

#include <atomic>
#include <dlfcn.h>
#include <pthread.h>
#include <semaphore.h>

// The allocations are counted by common/AllocationCounter.cpp, on the threads it watches; this file
// adds the waits on the same threads.
namespace
{
std::atomic<long> waits { 0 };

void noteWait() noexcept
{
    if (allocations::isThisThreadWatched())
        waits.fetch_add (1, std::memory_order_relaxed);
}

// The real functions, found on first use and cached in constant-initialised atomics: a dynamically
// initialised static would need a guard, which takes a mutex and lands back in the interposer.
template <typename Function>
Function realFunction (std::atomic<Function>& cache, const char* name, const char* version = nullptr)
{
    auto f = cache.load (std::memory_order_acquire);

    if (f == nullptr)
    {
        f = reinterpret_cast<Function> (version != nullptr ? dlvsym (RTLD_NEXT, name, version) : dlsym (RTLD_NEXT, name));
        cache.store (f, std::memory_order_release);
    }

    return f;
}
} // namespace

namespace realtime
{
Counts counts() noexcept
{
    const auto heap = allocations::counts();
    return { heap.allocations, heap.releases, waits.load() };
}

void resetCounts() noexcept
{
    allocations::resetCounts();
    waits = 0;
}
} // namespace realtime

extern "C"
{
// Everything that can put the calling thread to sleep until another thread lets it go.
#define EKKORA_COUNT_WAIT(name, version, signature, arguments)                           \
    int name signature                                                                   \
    {                                                                                    \
        static std::atomic<int (*) signature> real { nullptr };                          \
        noteWait();                                                                      \
        return realFunction (real, #name, version) arguments;                            \
    }

EKKORA_COUNT_WAIT (pthread_mutex_lock, nullptr, (pthread_mutex_t * m), (m))
EKKORA_COUNT_WAIT (pthread_mutex_timedlock, nullptr, (pthread_mutex_t * m, const timespec* t), (m, t))
EKKORA_COUNT_WAIT (pthread_mutex_clocklock, nullptr, (pthread_mutex_t * m, clockid_t c, const timespec* t), (m, c, t))
EKKORA_COUNT_WAIT (pthread_rwlock_rdlock, nullptr, (pthread_rwlock_t * l), (l))
EKKORA_COUNT_WAIT (pthread_rwlock_wrlock, nullptr, (pthread_rwlock_t * l), (l))
EKKORA_COUNT_WAIT (pthread_rwlock_timedrdlock, nullptr, (pthread_rwlock_t * l, const timespec* t), (l, t))
EKKORA_COUNT_WAIT (pthread_rwlock_timedwrlock, nullptr, (pthread_rwlock_t * l, const timespec* t), (l, t))
EKKORA_COUNT_WAIT (sem_wait, nullptr, (sem_t * s), (s))
EKKORA_COUNT_WAIT (sem_timedwait, nullptr, (sem_t * s, const timespec* t), (s, t))
// Unversioned lookups of the condition waits find glibc's pre-2.3.2 compatibility versions.
EKKORA_COUNT_WAIT (pthread_cond_wait, "GLIBC_2.3.2", (pthread_cond_t * c, pthread_mutex_t* m), (c, m))
EKKORA_COUNT_WAIT (pthread_cond_timedwait, "GLIBC_2.3.2", (pthread_cond_t * c, pthread_mutex_t* m, const timespec* t),
                   (c, m, t))
EKKORA_COUNT_WAIT (pthread_cond_clockwait, nullptr,
                   (pthread_cond_t * c, pthread_mutex_t* m, clockid_t k, const timespec* t), (c, m, k, t))
}
