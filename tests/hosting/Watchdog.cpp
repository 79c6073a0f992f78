/*
 * A background thread ends the process with exit code 124 if the current stage outlasts its
 * deadline. expect arms it with a stage name and a deadline, clear disarms it, and the destructor
 * stops the thread and joins it. One mutex guards all the state. Every change notifies the watcher
 * so that it rechecks the new deadline.
 */
#include "Watchdog.h"

#include <cstdio>
#include <cstdlib>

// The thread is the last member declared, so the mutex and the other fields are built before watch
// runs.
Watchdog::Watchdog() : thread ([this] { watch(); }) {}

Watchdog::~Watchdog()
{
    {
        const std::lock_guard<std::mutex> lock (mutex);
        quitting = true;
    }

    changed.notify_all();
    thread.join();
}

void Watchdog::expect (const std::string& newStage, int seconds)
{
    {
        const std::lock_guard<std::mutex> lock (mutex);
        stage = newStage;
        deadline = std::chrono::steady_clock::now() + std::chrono::seconds (seconds);
        armed = true;
    }

    changed.notify_all();
}

void Watchdog::clear()
{
    {
        const std::lock_guard<std::mutex> lock (mutex);
        armed = false;
    }

    changed.notify_all();
}

void Watchdog::watch()
{
    std::unique_lock<std::mutex> lock (mutex);

    while (! quitting)
    {
        if (! armed)
        {
            changed.wait (lock);
            continue;
        }

        // A wake by notify, or a spurious wake, loops back. Checking armed and the clock again
        // keeps a deadline just moved by expect from firing.
        if (changed.wait_until (lock, deadline) == std::cv_status::timeout && armed
            && std::chrono::steady_clock::now() >= deadline)
        {
            std::fprintf (stderr, "\nHUNG: %s did not finish in time; ending the test program.\n", stage.c_str());
            std::fflush (stderr);
            // _Exit skips destructors and atexit handlers, which could block on a hung thread.
            std::_Exit (124);
        }
    }
}
