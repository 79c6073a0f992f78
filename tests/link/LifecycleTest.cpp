// One service per process, held through juce::SharedResourcePointer, and its end: the last holder
// lets go while a request hangs, and the thread returns by itself, promptly.

#include "LinkServiceTesting.h"

namespace
{
using Lifecycle = LinkServiceTest;
using SharedService = juce::SharedResourcePointer<LinkService>;
} // namespace

TEST_F (Lifecycle, EveryHolderSharesOneServiceThatLoadsTheStateAndRunsItsThread)
{
    writeLinked ("token");
    SharedService processor;
    SharedService editor;

    // Both holders reach the same instance, and the count shows that two of them hold it.
    EXPECT_EQ (&processor.get(), &editor.get());
    EXPECT_EQ (processor.getReferenceCount(), 2);
    EXPECT_TRUE (processor->isThreadRunning());
    EXPECT_EQ (processor->getThreadName(), "Ekkora link");
    // The service reads the state when it is made, so the "token" written before is already seen
    // as linked.
    EXPECT_TRUE (editor->getStatus().linked);
}

TEST_F (Lifecycle, LettingGoOfTheLastHolderWhileARequestHangsEndsTheThreadPromptlyWithoutKillingIt)
{
    const auto server = startServer ({ roomNamed ("Kitchen") });
    const auto token = linkToken (*server);

    // Each case starts a request that the planted hang keeps open: a feed job, a poll that follows
    // makeCode, and a sync.
    const struct
    {
        const char* name;
        const char* kind;
        std::function<void (LinkService&, bool& answered)> start;
    } cases[] = {
        { "a job", "feed", [] (LinkService& service, bool& answered) {
             service.browseCommunity ("new", {}, [&answered] (juce::Array<juce::var>, juce::String) { answered = true; });
         } },
        { "a poll", "pollCode", [] (LinkService& service, bool& answered) {
             service.makeCode ([] (juce::String, juce::Time, juce::String) {}, [&answered] (bool, juce::String) { answered = true; });
         } },
        { "a sync, inside the inter-process lock", "listRooms", [] (LinkService& service, bool&) {
             // The sync is started the same way syncNow starts it, but without waiting for it.
             service.syncRequested = true;
             service.notify();
         } },
    };

    for (const auto& each : cases)
    {
        SCOPED_TRACE (each.name);
        writeLinked (token);
        server->clearLoggedRequests();
        server->plantFault (jsonObject ({ { "request", each.kind }, { "fault", "hang" } }));
        bool answered = false;
        // The only holder in this pass, so resetting it drops the last reference and ends the
        // service.
        auto holder = std::make_unique<SharedService>();
        each.start (holder->get(), answered);
        // Only a wait for the request to be under way: generous, for a loaded machine.
        ASSERT_TRUE (runMessageLoopUntil ([&] { return requestsOf (*server, each.kind).size() == 1; }, 15s)) << "in flight";
        runMessageLoopFor (100ms);

        // threadsKilled is read before and after, so a thread stopped by force would show up as a
        // change.
        const auto killedBefore = LinkService::threadsKilled();
        const auto start = juce::Time::getMillisecondCounter();
        holder.reset();
        const auto took = (int) (juce::Time::getMillisecondCounter() - start);

        EXPECT_LT (took, 2500) << "far within the request's deadline and the stop limit";
        EXPECT_EQ (LinkService::threadsKilled(), killedBefore) << "the thread returned by itself";
        // Lets the message loop run long enough that any callback still queued would have run and
        // set answered.
        runMessageLoopFor (200ms);
        EXPECT_FALSE (answered) << "nobody is left to answer";

        if (juce::String (each.kind) == "listRooms")
        {
            // A helper process asks whether the sync lock is free; the state must still hold the
            // token after the interrupted sync.
            HelperProcess probe ({ "probe", LinkService::Settings().syncLockName });
            EXPECT_EQ (probe.readLine(), "free") << "the lock went with the thread";
            EXPECT_TRUE (probe.finish());
            EXPECT_EQ (state().token, token);
        }

        server->clearFaults();
    }
}
