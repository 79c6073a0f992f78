// The service thread's loop: jobs in order, when it syncs by itself, and Reply::error.

#include "LinkServiceTesting.h"

#include <mutex>

namespace
{
using ServiceLoop = LinkServiceTest;
} // namespace

TEST_F (ServiceLoop, JobsQueuedTogetherRunInOrderOnTheServiceThreadBeforeThePassSyncs)
{
    const auto server = startServer ({ roomNamed ("Kitchen") });
    const auto token = linkToken (*server);
    LinkService service (testSettings());

    // While the thread is held in one job, three more are queued and a sync is asked for; it is
    // not linked yet, so that pass cannot sync and the request waits for the next one.
    juce::WaitableEvent release;
    service.post ([&] { release.wait (10000); });
    std::mutex seenLock;
    std::vector<juce::String> seen;
    const auto note = [&] (const juce::String& what) {
        const std::lock_guard<std::mutex> hold (seenLock);
        seen.push_back (what + (juce::Thread::getCurrentThread() == &service ? "" : " off the service thread"));
    };

    service.post ([&] { note ("first"); service.setToken (token); });
    service.post ([&] { note ("second, rooms listed " + juce::String (requestsOf (*server, "listRooms").size())); });
    service.post ([&] { note ("third"); });
    service.syncRequested = true;
    release.signal();

    ASSERT_TRUE (settle (service));
    const std::vector<juce::String> expected { "first", "second, rooms listed 0", "third" };
    EXPECT_EQ (seen, expected);
    EXPECT_EQ (requestsOf (*server, "listRooms").size(), 1) << "the pass synced once, after its jobs";
    EXPECT_EQ (libraryFiles().size(), 1u);
}
