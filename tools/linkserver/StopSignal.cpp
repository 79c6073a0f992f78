/*
 * A one-way flag: raise sets it under the lock and wakes every waiter, and waitFor returns early
 * once it is set. Nothing clears it.
 */
#include "StopSignal.h"

void StopSignal::raise()
{
    {
        const std::lock_guard<std::mutex> guard (lock);
        raised = true;
    }

    changed.notify_all();
}

bool StopSignal::isRaised() const
{
    const std::lock_guard<std::mutex> guard (lock);
    return raised;
}

bool StopSignal::waitFor (std::chrono::milliseconds time) const
{
    std::unique_lock<std::mutex> guard (lock);
    return changed.wait_for (guard, time, [this] { return raised; });
}
