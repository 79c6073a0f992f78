#pragma once

#include "common/AllocationCounter.h"

// Watches the audio thread's contract: while a thread is marked as being inside an audio callback,
// every heap allocation and release (operator new and delete in all their forms, and the C allocator
// underneath JUCE's buffers) and every call that can wait for another thread (mutex, read-write lock,
// semaphore and condition waits) is counted. Other threads, and this one outside the mark, are not.
namespace realtime
{
struct Counts
{
    long allocations = 0;
    long releases = 0;
    long waits = 0;
};

// Marks the calling thread as inside an audio callback for its lifetime.
class AudioCallbackScope
{
    allocations::WatchScope watch;
};

Counts counts() noexcept;
void resetCounts() noexcept;
} // namespace realtime
