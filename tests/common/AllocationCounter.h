#pragma once

// Counts the heap allocations and releases made by threads while they are marked as watched: every
// form of operator new and delete, and the C allocator underneath them and JUCE's buffers. The file
// behind this header replaces those functions for the whole program, so an executable links it once;
// one that loads plug-ins must also export them (ENABLE_EXPORTS) for the plug-ins' calls to reach them.
namespace allocations
{
struct Counts
{
    long allocations = 0;
    long releases = 0;
};

// Marks the calling thread as watched for the scope's lifetime.
class WatchScope
{
public:
    WatchScope() noexcept;
    ~WatchScope();
    WatchScope (const WatchScope&) = delete;
    WatchScope& operator= (const WatchScope&) = delete;
};

// Any thread; needs no allocation and no lock, so other interposers may call it.
bool isThisThreadWatched() noexcept;

Counts counts() noexcept;
void resetCounts() noexcept;
} // namespace allocations
