#include "RealtimeGuard.h"

#include <atomic>
#include <cerrno>
#include <cstddef>
#include <dlfcn.h>
#include <new>
#include <pthread.h>
#include <semaphore.h>
#include <unistd.h>

// glibc's own allocator, which every replacement below forwards to.
extern "C" void* __libc_malloc (size_t);
extern "C" void* __libc_calloc (size_t, size_t);
extern "C" void* __libc_realloc (void*, size_t);
extern "C" void* __libc_memalign (size_t, size_t);
extern "C" void __libc_free (void*);

namespace
{
// Constant-initialised, so reading it needs no allocation and no lock of its own.
thread_local bool insideAudioCallback = false;

std::atomic<long> allocations { 0 }, releases { 0 }, waits { 0 };

void noteAllocation() noexcept
{
    if (insideAudioCallback)
        allocations.fetch_add (1, std::memory_order_relaxed);
}

void noteRelease (const void* p) noexcept
{
    if (p != nullptr && insideAudioCallback)
        releases.fetch_add (1, std::memory_order_relaxed);
}

void noteWait() noexcept
{
    if (insideAudioCallback)
        waits.fetch_add (1, std::memory_order_relaxed);
}

void* allocate (size_t size)
{
    noteAllocation();

    if (auto* p = __libc_malloc (size == 0 ? 1 : size))
        return p;

    throw std::bad_alloc();
}

void* allocateAligned (size_t size, std::align_val_t alignment)
{
    noteAllocation();

    if (auto* p = __libc_memalign ((size_t) alignment, size == 0 ? 1 : size))
        return p;

    throw std::bad_alloc();
}

void release (void* p) noexcept
{
    noteRelease (p);
    __libc_free (p);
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
AudioCallbackScope::AudioCallbackScope() noexcept { insideAudioCallback = true; }
AudioCallbackScope::~AudioCallbackScope() { insideAudioCallback = false; }

Counts counts() noexcept
{
    return { allocations.load(), releases.load(), waits.load() };
}

void resetCounts() noexcept
{
    allocations = 0;
    releases = 0;
    waits = 0;
}
} // namespace realtime

// Every form of the global operator new and delete.
void* operator new (size_t size) { return allocate (size); }
void* operator new[] (size_t size) { return allocate (size); }
void* operator new (size_t size, std::align_val_t a) { return allocateAligned (size, a); }
void* operator new[] (size_t size, std::align_val_t a) { return allocateAligned (size, a); }

void* operator new (size_t size, const std::nothrow_t&) noexcept
{
    noteAllocation();
    return __libc_malloc (size == 0 ? 1 : size);
}

void* operator new[] (size_t size, const std::nothrow_t& tag) noexcept { return operator new (size, tag); }

void* operator new (size_t size, std::align_val_t a, const std::nothrow_t&) noexcept
{
    noteAllocation();
    return __libc_memalign ((size_t) a, size == 0 ? 1 : size);
}

void* operator new[] (size_t size, std::align_val_t a, const std::nothrow_t& tag) noexcept
{
    return operator new (size, a, tag);
}

void operator delete (void* p) noexcept { release (p); }
void operator delete[] (void* p) noexcept { release (p); }
void operator delete (void* p, size_t) noexcept { release (p); }
void operator delete[] (void* p, size_t) noexcept { release (p); }
void operator delete (void* p, std::align_val_t) noexcept { release (p); }
void operator delete[] (void* p, std::align_val_t) noexcept { release (p); }
void operator delete (void* p, size_t, std::align_val_t) noexcept { release (p); }
void operator delete[] (void* p, size_t, std::align_val_t) noexcept { release (p); }
void operator delete (void* p, const std::nothrow_t&) noexcept { release (p); }
void operator delete[] (void* p, const std::nothrow_t&) noexcept { release (p); }
void operator delete (void* p, std::align_val_t, const std::nothrow_t&) noexcept { release (p); }
void operator delete[] (void* p, std::align_val_t, const std::nothrow_t&) noexcept { release (p); }

// The C allocator, which JUCE's HeapBlock (and so every AudioBuffer) uses directly.
extern "C"
{
void* malloc (size_t size)
{
    noteAllocation();
    return __libc_malloc (size);
}

void* calloc (size_t count, size_t size)
{
    noteAllocation();
    return __libc_calloc (count, size);
}

void* realloc (void* p, size_t size)
{
    noteAllocation();
    return __libc_realloc (p, size);
}

void free (void* p)
{
    release (p);
}

void* memalign (size_t alignment, size_t size)
{
    noteAllocation();
    return __libc_memalign (alignment, size);
}

void* aligned_alloc (size_t alignment, size_t size)
{
    return memalign (alignment, size);
}

void* valloc (size_t size)
{
    return memalign ((size_t) sysconf (_SC_PAGESIZE), size);
}

int posix_memalign (void** result, size_t alignment, size_t size)
{
    if (alignment < sizeof (void*) || (alignment & (alignment - 1)) != 0)
        return EINVAL;

    noteAllocation();
    auto* p = __libc_memalign (alignment, size);

    if (p == nullptr)
        return ENOMEM;

    *result = p;
    return 0;
}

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
