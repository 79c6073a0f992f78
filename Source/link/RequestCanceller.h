#pragma once

#include <juce_core/juce_core.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

// Ends requests that take too long, and the one in flight when the service closes.
//
// JUCE's connection timeout only stops a connection that stalls; a reply that trickles in, or a
// server that takes its time, keeps a read going for as long as it likes. So each request runs
// under a Watch, whose own small thread cancels the stream when the request's deadline passes, and
// close() cancels whatever runs at that moment and everything after it, so that the service thread
// always comes back by itself, promptly, and never has to be killed.
class RequestCanceller
{
public:
    using Clock = std::chrono::steady_clock;

    // Any thread: cancels the request in flight, if any, and every later one at once.
    void close();

    // Any thread.
    bool isClosed() const;

    // The service thread wraps each stream it reads in a Watch, from before it connects until it is
    // done with it. One Watch at a time.
    class Watch
    {
    public:
        Watch (RequestCanceller& owner, juce::WebInputStream& stream, Clock::time_point deadline);
        ~Watch();

        Watch (const Watch&) = delete;
        Watch& operator= (const Watch&) = delete;

        // Service thread: whether the stream was cancelled, by the deadline or by close().
        bool cancelledStream() const;

    private:
        friend class RequestCanceller;

        RequestCanceller& owner;
        bool finished = false;  // written by the service thread under owner.mutex
        bool cancelled = false; // written by the watching thread or close() under owner.mutex
        std::thread watcher;

        void watchUntil (Clock::time_point deadline);
    };

private:
    mutable std::mutex mutex;
    std::condition_variable changed;
    bool closed = false;                       // written by close(), under mutex
    juce::WebInputStream* inFlight = nullptr;  // written by the service thread, under mutex
    Watch* watch = nullptr;                    // written by the service thread, under mutex

    // Under mutex: WebInputStream::cancel only takes the stream's own lock for a moment, and the
    // stream is not destroyed while it is registered here.
    void cancelInFlight();
};
