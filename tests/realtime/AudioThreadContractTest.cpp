/*
 * Checks that the realtime guard counts heap allocations, releases and waits only on a thread
 * marked as inside an audio callback, then uses it to show that the processor's processBlock does
 * none of them. countWhileMarked resets the shared counters, runs one action inside an
 * AudioCallbackScope and returns the totals, so each check sees only that action. The main
 * contract test plays a scripted message-thread session between blocks, across three bus layouts,
 * five block sizes and three modes. Two further tests cover a held tap lock and the one case where
 * a record is freed on the audio thread.
 */
#include "RealtimeGuard.h"
#include "engine/RoomFixtures.h"
#include "engine/SignalPathHarness.h"

#include <condition_variable>
#include <functional>
#include <mutex>
#include <semaphore.h>

namespace
{
// Each field is compared with "count > 0", so a case states only whether a kind of event happens,
// not how often.
struct Expectation
{
    bool allocates, releases, waits;
};

// Resetting first matters because the counters are global and keep whatever earlier code did; the
// scope ends before counts() is read, so only the action runs marked.
realtime::Counts countWhileMarked (const std::function<void()>& action)
{
    realtime::resetCounts();
    {
        realtime::AudioCallbackScope inCallback;
        action();
    }
    return realtime::counts();
}

// Keeps the optimiser from removing an allocation whose result is never used.
void* volatile sink = nullptr;

// alignas (64) is wider than the usual default new alignment, so new CacheLine() goes through the
// C++17 align_val_t forms of operator new and delete, which the "over-aligned new" case checks are
// counted too.
struct alignas (64) CacheLine
{
    float values[16];
};
} // namespace

TEST (RealtimeGuard, CountsAllocationsAndWaitsOnlyInsideTheMark)
{
    std::mutex mutex;
    std::condition_variable condition;
    juce::CriticalSection criticalSection;
    juce::SpinLock spinLock;
    juce::WaitableEvent event;
    juce::AudioBuffer<float> buffer (2, 64);
    // Statically initialised, so no setup call runs through the counted functions.
    pthread_rwlock_t rwlock = PTHREAD_RWLOCK_INITIALIZER;
    sem_t semaphore;
    // The count starts at 4, so the single sem_wait in the "a semaphore" case returns at once
    // rather than blocking this thread.
    sem_init (&semaphore, 0, 4);

    // Order matters: "malloc" leaves sink pointing at a 32-byte block that the following "free"
    // case releases, which is why one expects only an allocation and the other only a release.
    // Trying a lock never blocks, so those cases expect no wait.
    const struct
    {
        const char* name;
        std::function<void()> action;
        Expectation expected;
    } cases[] = {
        { "new and delete", [] { sink = new int (3); delete (int*) sink; }, { true, true, false } },
        { "array new", [] { sink = new float[64]; delete[] (float*) sink; }, { true, true, false } },
        { "over-aligned new", [] { sink = new CacheLine(); delete (CacheLine*) sink; }, { true, true, false } },
        { "nothrow new", [] { sink = new (std::nothrow) double (1.0); delete (double*) sink; }, { true, true, false } },
        { "a vector growing", [] { std::vector<float> v; v.resize (100); sink = v.data(); }, { true, true, false } },
        { "malloc", [] { sink = std::malloc (32); }, { true, false, false } },
        { "free", [] { std::free (sink); }, { false, true, false } },
        { "an AudioBuffer growing", [&] { buffer.setSize (2, 8192); }, { true, true, false } },
        { "a std::mutex", [&] { mutex.lock(); mutex.unlock(); }, { false, false, true } },
        { "a juce::CriticalSection", [&] { const juce::ScopedLock lock (criticalSection); }, { false, false, true } },
        { "a condition wait",
          [&] {
              std::unique_lock<std::mutex> lock (mutex);
              // Nobody notifies the condition, so this returns after about 10 µs; the case only
              // needs the call to be counted as a wait.
              condition.wait_for (lock, std::chrono::microseconds (10));
          },
          { false, false, true } },
        { "a juce::WaitableEvent", [&] { event.wait (1); }, { false, false, true } },
        { "a read lock", [&] { pthread_rwlock_rdlock (&rwlock); pthread_rwlock_unlock (&rwlock); }, { false, false, true } },
        { "a semaphore", [&] { sem_wait (&semaphore); }, { false, false, true } },
        { "trying a mutex", [&] { if (mutex.try_lock()) mutex.unlock(); }, { false, false, false } },
        { "trying a juce::SpinLock", [&] { if (spinLock.tryEnter()) spinLock.exit(); }, { false, false, false } },
        { "arithmetic", [] { sink = (void*) (std::uintptr_t) std::sqrt (2.0); }, { false, false, false } },
    };

    for (const auto& c : cases)
    {
        // Names the failing case in any message from the expectations below, which also print the
        // actual count.
        SCOPED_TRACE (c.name);
        const auto counts = countWhileMarked (c.action);
        EXPECT_EQ (counts.allocations > 0, c.expected.allocates) << counts.allocations;
        EXPECT_EQ (counts.releases > 0, c.expected.releases) << counts.releases;
        EXPECT_EQ (counts.waits > 0, c.expected.waits) << counts.waits;
    }

    // The same kinds of work done with no scope open must leave every counter at zero, which shows
    // counting is gated by the mark and not by the operation itself.
    realtime::resetCounts();
    sink = new int (4);
    delete (int*) sink;
    mutex.lock();
    mutex.unlock();
    const auto unmarked = realtime::counts();
    EXPECT_EQ (unmarked.allocations + unmarked.releases + unmarked.waits, 0) << "counted outside the mark";

    sem_destroy (&semaphore);
}

namespace
{
using Set = juce::AudioChannelSet;

// The three rooms differ in type and rate, so each load in sessionEvents replaces a room of
// another kind while blocks keep running.
fixtures::RoomSpec reverbRoom()
{
    fixtures::RoomSpec room;
    room.left = fixtures::decayingNoise (9600, 40, 48000.0, 0.15, 1);
    room.right = fixtures::decayingNoise (9600, 40, 48000.0, 0.15, 2);
    room.tone = { { 100.0, -3.0 }, { 1000.0, 2.0 }, { 8000.0, -5.0 } };
    return room;
}

fixtures::RoomSpec delayRoom()
{
    fixtures::RoomSpec room;
    room.type = "delay";
    room.rate = 32000;
    room.left = fixtures::decayingNoise (6400, 20, 32000.0, 0.1, 3);
    room.taps = { { 0.004, 0.9 }, { 0.007, -0.5 }, { 0.011, 0.4 }, { 0.016, 0.3 } };
    return room;
}

fixtures::RoomSpec eqRoom()
{
    fixtures::RoomSpec room;
    room.type = "eq";
    room.rate = 44100;
    room.left = fixtures::decayingNoise (8820, 10, 44100.0, 0.1, 4);
    return room;
}

// What the message thread does between blocks in a session: rooms arrive, the user turns every knob,
// switches modes, the host changes tempo, and the timer rebuilds and empties the trash.
std::vector<std::function<void (EkkoraProcessor&)>> sessionEvents (harness::TempoHead& head)
{
    using P = EkkoraProcessor&;
    // set only moves a parameter; rebuildAfter also runs timerCallback so the rebuild that the
    // change triggers happens before the next block is processed.
    auto set = [] (const char* id, float value) { return [=] (P p) { harness::setParameter (p, id, value); }; };
    auto rebuildAfter = [] (const char* id, float value) {
        return [=] (P p) {
            harness::setParameter (p, id, value);
            p.timerCallback();
        };
    };

    // 26 events, one before each block. The two "mode" events move from mode m to (m + 1) % 3 and
    // then back: from 2 the first gives 0 and the second gives (0 + 2) % 3 = 2.
    return {
        [] (P p) { EXPECT_TRUE (fixtures::load (p, reverbRoom(), false)); },
        set ("tone", 80.0f),
        rebuildAfter ("size", 140.0f),
        set ("predelay", 120.0f),
        [] (P p) { EXPECT_TRUE (fixtures::load (p, delayRoom(), false)); },
        set ("feedback", 95.0f),
        rebuildAfter ("decay", 40.0f),
        set ("sync", 0.0f),
        set ("timeMs", 1999.0f),
        [&head] (P) { head.bpm = 33.0; },
        set ("sync", 1.0f),
        set ("division", 8.0f),
        set ("room", 100.0f),
        [] (P p) { EXPECT_TRUE (fixtures::load (p, eqRoom(), false)); },
        rebuildAfter ("eqLinear", 1.0f),
        rebuildAfter ("eqAmount", -60.0f),
        rebuildAfter ("eqSmooth", 1.0f),
        set ("width", 200.0f),
        set ("mix", 0.0f),
        set ("tone", -0.3f),
        [] (P p) { harness::setParameter (p, "mode", (float) ((juce::roundToInt (p.modeParam->load()) + 1) % 3)); },
        [] (P p) { harness::setParameter (p, "mode", (float) ((juce::roundToInt (p.modeParam->load()) + 2) % 3)); },
        set ("mix", 100.0f),
        rebuildAfter ("size", 60.0f),
        set ("tone", -100.0f),
        [&head] (P) { head.bpm = 180.0; },
    };
}

// One input bus and one output bus, the only shape the test asks setBusesLayout to accept.
juce::AudioProcessor::BusesLayout layoutOf (const Set& in, const Set& out)
{
    juce::AudioProcessor::BusesLayout layout;
    layout.inputBuses.add (in);
    layout.outputBuses.add (out);
    return layout;
}
} // namespace

TEST (AudioThreadContract, ProcessBlockNeverAllocatesOrWaitsInAnyModeLayoutOrBlockSize)
{
    // The last block size is one past this, so processBlock is also checked on a block longer than
    // prepareToPlay announced.
    constexpr int preparedMaximum = 1536;
    std::vector<std::string> violations;
    int blocksChecked = 0;

    for (const auto& layout : { layoutOf (Set::stereo(), Set::stereo()), layoutOf (Set::mono(), Set::stereo()),
                                layoutOf (Set::mono(), Set::mono()) })
    {
        EkkoraProcessor processor;
        harness::TempoHead head;
        head.bpm = 120.0;
        // Tempo changes in the events reach the processor only through this head, which they
        // change by reference.
        processor.setPlayHead (&head);
        ASSERT_TRUE (processor.setBusesLayout (layout));
        processor.prepareToPlay (harness::rate, preparedMaximum);
        const auto events = sessionEvents (head);
        // Each mode runs exactly events.size() steps, so next % events.size() equals step and
        // every mode replays the whole session from loading the reverb room.
        size_t next = 0;

        // A block one longer than prepared passes through; it must not allocate either.
        for (int blockSize : { 1, 64, 512, preparedMaximum, preparedMaximum + 1 })
        {
            // Two channels even for the mono layouts; the buffer is processed in place and reused
            // for every block of this size.
            auto buffer = harness::noise (2, blockSize, blockSize);
            juce::MidiBuffer midi;

            for (int mode = 0; mode < 3; ++mode)
            {
                harness::setParameter (processor, "mode", (float) mode);

                for (size_t step = 0; step < events.size(); ++step, ++next)
                {
                    events[next % events.size()] (processor);

                    // Only processBlock is marked; the timerCallback after it runs unmarked, as
                    // the message thread would empty the trash between blocks.
                    const auto counts = countWhileMarked ([&] { processor.processBlock (buffer, midi); });
                    ++blocksChecked;
                    processor.timerCallback();

                    // Violations are collected rather than failing at once, so a single run
                    // reports every layout, size, mode and event that broke the contract.
                    if (counts.allocations + counts.releases + counts.waits > 0)
                        violations.push_back (layout.getMainOutputChannelSet().getDescription().toStdString()
                                              + ", block " + std::to_string (blockSize) + ", mode "
                                              + std::to_string (mode) + ", after event "
                                              + std::to_string (next % events.size()) + ": "
                                              + std::to_string (counts.allocations) + " allocations, "
                                              + std::to_string (counts.releases) + " releases, "
                                              + std::to_string (counts.waits) + " waits");
                }
            }
        }

        // head was declared after processor and so is destroyed first; clearing the play head
        // keeps the processor from holding a pointer to it.
        processor.setPlayHead (nullptr);
    }

    // 3 layouts × 5 block sizes × 3 modes × 26 events gives 1170 checked blocks.
    EXPECT_GT (blocksChecked, 1000);
    // gtest evaluates the streamed message only when the expectation fails, so front() is read
    // only when there is at least one violation.
    EXPECT_TRUE (violations.empty()) << violations.size() << " blocks broke the contract, first: " << violations.front();
}

TEST (AudioThreadContract, BusyTapLockIsSkippedNotWaitedFor)
{
    EkkoraProcessor processor;
    ASSERT_TRUE (fixtures::load (processor, delayRoom()));
    processor.prepareToPlay (harness::rate, 512);
    auto buffer = harness::noise (2, 512, 9);
    juce::MidiBuffer midi;

    // juce::SpinLock is not re-entrant, so if processBlock tried to enter the lock this thread
    // already holds it would spin forever; the test can only finish if the busy lock is skipped.
    const juce::SpinLock::ScopedLockType heldByTheRoomBuild (processor.tapLock);
    const auto counts = countWhileMarked ([&] { processor.processBlock (buffer, midi); });
    EXPECT_EQ (counts.allocations + counts.releases + counts.waits, 0);
}

// The one documented exception: when more than four records reach one engine within one timer period,
// the audio thread has nowhere to park the fifth and frees it itself. Nothing else is freed, and
// nothing is allocated or waited for, even then.
TEST (AudioThreadContract, OnlyAFifthRecordBeforeTheTrashIsEmptiedIsFreedOnTheAudioThread)
{
    EkkoraProcessor processor;
    processor.prepareToPlay (harness::rate, 512);
    const auto response = harness::noise (2, 2000, 5);
    auto buffer = harness::noise (2, 512, 6);
    juce::MidiBuffer midi;

    for (int record = 1; record <= 6; ++record)
    {
        SCOPED_TRACE (record);
        // Posting happens before the mark opens, so nothing it allocates is counted.
        harness::post (processor.reverbMailbox, response);
        const auto counts = countWhileMarked ([&] { processor.processBlock (buffer, midi); });

        EXPECT_EQ (counts.allocations, 0);
        EXPECT_EQ (counts.waits, 0);
        // Records 1 to 4 are parked for the timer; 5 and 6 each find no room and are freed in
        // their own block, one release each.
        EXPECT_EQ (counts.releases, record >= 5 ? 1 : 0);
    }

    // Emptying the trash here makes room again, so the seventh record is parked and its block
    // frees nothing.
    processor.timerCallback();
    harness::post (processor.reverbMailbox, response);
    const auto afterTheTimer = countWhileMarked ([&] { processor.processBlock (buffer, midi); });
    EXPECT_EQ (afterTheTimer.allocations + afterTheTimer.releases + afterTheTimer.waits, 0);
}
