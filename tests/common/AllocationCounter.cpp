/*
 * Replaces every global operator new and delete, and the C allocation functions, with versions
 * that pass the work to glibc's internal allocator. Each one also adds to one of two shared
 * counters when the calling thread's watched flag is set. WatchScope sets and clears that
 * thread-local flag, so only calls made on that thread while a scope is alive are counted.
 * counts() reads both totals and resetCounts() zeroes them. The operators call __libc_malloc
 * directly, not the replaced malloc, so one new counts once rather than twice.
 */
#include "AllocationCounter.h"

#include <atomic>
#include <cerrno>
#include <cstddef>
#include <new>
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
thread_local bool watched = false;

// Shared by all threads. Relaxed increments are enough because the totals are only summed and
// never used to order other memory.
std::atomic<long> allocationCount { 0 }, releaseCount { 0 };

void noteAllocation() noexcept
{
    if (watched)
        allocationCount.fetch_add (1, std::memory_order_relaxed);
}

// Freeing null is not counted, since it releases nothing, so a balanced run of new/delete or
// malloc/free gives equal totals.
void noteRelease (const void* p) noexcept
{
    if (p != nullptr && watched)
        releaseCount.fetch_add (1, std::memory_order_relaxed);
}

// A zero-byte request asks glibc for one byte, so new always returns a distinct non-null pointer.
// The allocation is counted before the attempt, so a failed one that throws bad_alloc still
// counts.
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

// Every delete form and free end here, so every non-null release is counted exactly once.
void release (void* p) noexcept
{
    noteRelease (p);
    __libc_free (p);
}
} // namespace

namespace allocations
{
WatchScope::WatchScope() noexcept { watched = true; }
// Sets false rather than the value from before the scope, so with two nested scopes on one thread,
// counting stops when the inner one ends.
WatchScope::~WatchScope() { watched = false; }

bool isThisThreadWatched() noexcept { return watched; }

Counts counts() noexcept
{
    // Two separate loads: while other watched threads allocate, the pair need not come from one
    // instant.
    return { allocationCount.load(), releaseCount.load() };
}

void resetCounts() noexcept
{
    allocationCount = 0;
    releaseCount = 0;
}
} // namespace allocations

// Every form of the global operator new and delete.
void* operator new (size_t size) { return allocate (size); }
void* operator new[] (size_t size) { return allocate (size); }
void* operator new (size_t size, std::align_val_t a) { return allocateAligned (size, a); }
void* operator new[] (size_t size, std::align_val_t a) { return allocateAligned (size, a); }

// The nothrow forms return null on failure instead of throwing, and are counted all the same.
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
// Unlike operator new, a zero size goes to glibc unchanged.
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

// Each realloc counts as one allocation and no release, whether it grows, shrinks or starts from
// null.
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
    // Counted once, inside memalign.
    return memalign (alignment, size);
}

void* valloc (size_t size)
{
    return memalign ((size_t) sysconf (_SC_PAGESIZE), size);
}

// Bad alignments are rejected before counting, so they add nothing. For example, with 8-byte
// pointers, 4 fails the size test and 24 fails the power-of-two test, both giving EINVAL. On
// failure *result is left untouched.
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
}
