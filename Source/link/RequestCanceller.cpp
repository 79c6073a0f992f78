/*
 * Each request's stream is registered with the canceller, so that close() or the Watch's own
 * thread, whichever comes first, can cancel it. All shared fields change under the one mutex. The
 * destructor unregisters the stream before joining its thread, so no cancel can reach a stream
 * once its Watch is gone.
 */
#include "RequestCanceller.h"

void RequestCanceller::close()
{
    const std::lock_guard<std::mutex> hold (mutex);
    closed = true;
    cancelInFlight();
    changed.notify_all();
}

bool RequestCanceller::isClosed() const
{
    const std::lock_guard<std::mutex> hold (mutex);
    return closed;
}

void RequestCanceller::cancelInFlight()
{
    if (inFlight == nullptr)
        return;

    inFlight->cancel();
    watch->cancelled = true;
}

RequestCanceller::Watch::Watch (RequestCanceller& ownerToUse, juce::WebInputStream& stream, Clock::time_point deadline)
    : owner (ownerToUse)
{
    {
        const std::lock_guard<std::mutex> hold (owner.mutex);
        owner.inFlight = &stream;
        owner.watch = this;

        // A close() that came before this Watch cancels the stream at once, before it connects.
        if (owner.closed)
            owner.cancelInFlight();
    }

    watcher = std::thread ([this, deadline] { watchUntil (deadline); });
}

RequestCanceller::Watch::~Watch()
{
    {
        const std::lock_guard<std::mutex> hold (owner.mutex);
        finished = true;
        owner.inFlight = nullptr;
        owner.watch = nullptr;
    }

    owner.changed.notify_all();
    watcher.join();
}

bool RequestCanceller::Watch::cancelledStream() const
{
    const std::lock_guard<std::mutex> hold (owner.mutex);
    return cancelled;
}

void RequestCanceller::Watch::watchUntil (Clock::time_point deadline)
{
    std::unique_lock<std::mutex> hold (owner.mutex);

    // wait_until gives false only when the deadline passes with neither flag set; close() wakes it
    // with true, having already cancelled.
    if (! owner.changed.wait_until (hold, deadline, [this] { return finished || owner.closed; }))
        owner.cancelInFlight();
}
