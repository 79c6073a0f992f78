#pragma once

#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

// Ends the test program with a message naming the stage that outlasted its deadline. A plug-in that
// hangs cannot be unwound from the outside, and without this ctest would wait for its own timeout and
// say nothing about where the time went.
class Watchdog
{
public:
    Watchdog();
    ~Watchdog();

    // Any thread: the named stage must end (by the next expect or by clear) within the time given.
    void expect (const std::string& stage, int seconds);
    void clear();

private:
    void watch();

    std::mutex mutex;
    std::condition_variable changed;
    std::string stage;
    std::chrono::steady_clock::time_point deadline;
    bool armed = false, quitting = false;
    std::thread thread;
};
