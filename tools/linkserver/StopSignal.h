#pragma once

#include <chrono>
#include <condition_variable>
#include <mutex>

// Raised once when the server is to stop, so that requests that wait on purpose (hanging and
// trickling faults) end at once. Any thread.
class StopSignal
{
public:
    void raise();
    bool isRaised() const;

    // Waits until the signal is raised or the time is up; true when it was raised.
    bool waitFor (std::chrono::milliseconds time) const;

private:
    mutable std::mutex lock;
    mutable std::condition_variable changed;
    bool raised = false;
};
