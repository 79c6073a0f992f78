#pragma once

#include <juce_events/juce_events.h>

#include <chrono>
#include <functional>
#include <thread>

namespace juce
{
// The framework's own step of its message loop (it has no public form while modal loops are off).
bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
} // namespace juce

// Runs the framework's message loop on the calling thread, which must be the message thread, so that
// timers and asynchronous calls run there as they do in an application or inside a plug-in. Returns
// true once `done` holds, false when `limit` passed first.
inline bool runMessageLoopUntil (const std::function<bool()>& done, std::chrono::milliseconds limit)
{
    const auto end = std::chrono::steady_clock::now() + limit;

    while (! done())
    {
        if (std::chrono::steady_clock::now() > end)
            return false;

        if (! juce::dispatchNextMessageOnSystemQueue (true))
            std::this_thread::sleep_for (std::chrono::milliseconds (1));
    }

    return true;
}

// Runs the message loop for a while.
inline void runMessageLoopFor (std::chrono::milliseconds duration)
{
    runMessageLoopUntil ([] { return false; }, duration);
}
