#include "RoomFixtures.h"
#include "SignalPathHarness.h"
#include "common/MessageLoop.h"

#include <atomic>
#include <thread>

// A plug-in's processor as a DAW drives it: the framework's message thread (here, this test's main
// thread running the real message loop) fires the processor's 66 ms timer and moves knobs, while the
// host restores saved states on one thread of its own and prepares and processes on another, and
// creates and destroys processors on its threads. Hosts crashed or hung on exactly this when a room
// was in the state (the timer's rebuilds raced the restore's). Run under ThreadSanitizer by
// scripts/tsan.sh; here it checks that nothing crashes or hangs and that the audio stays finite.

namespace
{
fixtures::RoomSpec roomFor (juce::int64 seed, const char* type = "reverb")
{
    fixtures::RoomSpec room;
    room.type = type;
    room.rate = 44100;
    room.left = fixtures::decayingNoise (11025, 30, 44100, 0.15, seed);
    room.right = fixtures::decayingNoise (11025, 30, 44100, 0.15, seed + 1);
    room.taps = { { 0.004, 1.0 }, { 0.009, 0.6 }, { 0.02, -0.3 } };
    room.tone = { { 80.0, 3.0 }, { 1000.0, -2.0 }, { 8000.0, 5.0 } };
    return room;
}

juce::MemoryBlock stateWithRoom (juce::int64 seed, float size)
{
    EkkoraProcessor source;
    EXPECT_TRUE (fixtures::load (source, roomFor (seed)));
    setParameter (source, "size", size);
    setParameter (source, "eqAmount", -40.0f);
    juce::MemoryBlock state;
    source.getStateInformation (state);
    return state;
}

bool finite (const juce::AudioBuffer<float>& buffer)
{
    for (int c = 0; c < buffer.getNumChannels(); ++c)
        for (int i = 0; i < buffer.getNumSamples(); ++i)
            if (! std::isfinite (buffer.getSample (c, i)))
                return false;

    return true;
}

void processBlocks (EkkoraProcessor& processor, int count, std::atomic<bool>& stayedFinite)
{
    juce::AudioBuffer<float> block (2, 512);
    juce::MidiBuffer midi;

    for (int b = 0; b < count; ++b)
    {
        for (int i = 0; i < 512; ++i)
            block.setSample (0, i, 0.25f * std::sin (0.05f * (float) (b * 512 + i))), block.setSample (1, i, 0.0f);

        processor.processBlock (block, midi);

        if (! finite (block))
            stayedFinite = false;
    }
}
} // namespace

TEST (EngineStress, HostThreadsRestorePrepareAndDestroyWhileTheTimerRuns)
{
    const juce::MemoryBlock states[] = { stateWithRoom (11, 130.0f), stateWithRoom (21, 80.0f) };
    auto shared = std::make_unique<EkkoraProcessor>();
    std::atomic<bool> stop { false }, stayedFinite { true };
    std::atomic<int> restores { 0 }, preparations { 0 }, lifetimes { 0 };

    std::thread restoring ([&] {
        for (int i = 0; ! stop; ++i, ++restores)
            shared->setStateInformation (states[i % 2].getData(), (int) states[i % 2].getSize());
    });

    std::thread processing ([&] {
        const double rates[] = { 44100.0, 48000.0, 96000.0 };

        for (int i = 0; ! stop; ++i, ++preparations)
        {
            shared->prepareToPlay (rates[i % 3], 512);
            processBlocks (*shared, 8, stayedFinite);
        }
    });

    // A host making and dropping instances on its own thread, each restored with a room, while the
    // message thread's timers fire for all of them.
    std::thread instances ([&] {
        for (int i = 0; ! stop; ++i, ++lifetimes)
        {
            EkkoraProcessor local;
            local.setStateInformation (states[i % 2].getData(), (int) states[i % 2].getSize());
            local.prepareToPlay (48000.0, 512);
            processBlocks (local, 4, stayedFinite);
            setParameter (local, "decay", 40.0f + (float) (i % 5) * 10.0f);
            std::this_thread::sleep_for (std::chrono::milliseconds (70));
        }
    });

    // Knobs that make the timer rebuild, moved much faster than a hand could, and the timer's work
    // called as often: the framework's message thread is one more thread to the host.
    std::thread knobsAndTicks ([&] {
        const char* knobs[] = { "size", "decay", "eqAmount", "eqLinear", "mode" };
        const float values[][2] = { { 70.0f, 140.0f }, { 30.0f, 100.0f }, { -100.0f, 60.0f }, { 0.0f, 1.0f }, { 0.0f, 2.0f } };

        for (int tick = 0; ! stop; ++tick)
        {
            const auto k = (size_t) tick % std::size (knobs);
            setParameter (*shared, knobs[k], values[k][(tick / 5) % 2]);
            shared->timerCallback();
            std::this_thread::sleep_for (std::chrono::milliseconds (2));
        }
    });

    // The message thread itself runs the real timers of every instance meanwhile, for long enough
    // that every host thread has gone round many times (the sanitizers slow them down a lot).
    const bool wentRound = runMessageLoopUntil (
        [&] { return restores >= 40 && preparations >= 40 && lifetimes >= 12; }, std::chrono::seconds (60));

    stop = true;
    restoring.join();
    processing.join();
    instances.join();
    knobsAndTicks.join();

    std::cout << "  " << restores << " restores, " << preparations << " preparations and " << lifetimes
              << " instance lifetimes on host threads while the timer ran\n";
    EXPECT_TRUE (stayedFinite);
    EXPECT_TRUE (wentRound);

    // Once the host is done, the shared instance is whole: it plays what a fresh one given the same
    // state and preparation plays.
    shared->setStateInformation (states[0].getData(), (int) states[0].getSize());
    EkkoraProcessor fresh;
    fresh.setStateInformation (states[0].getData(), (int) states[0].getSize());

    juce::MemoryBlock settled;
    shared->getStateInformation (settled);
    fresh.setStateInformation (settled.getData(), (int) settled.getSize());

    for (auto* p : { shared.get(), &fresh })
        p->prepareToPlay (48000.0, 512);

    juce::AudioBuffer<float> a (2, 4096), b (2, 4096);

    for (auto* buffer : { &a, &b })
    {
        buffer->clear();
        buffer->setSample (0, 0, 1.0f);
    }

    harness::render (*shared, a);
    harness::render (fresh, b);

    for (int c = 0; c < 2; ++c)
        EXPECT_EQ (std::memcmp (a.getReadPointer (c), b.getReadPointer (c), sizeof (float) * 4096), 0) << "channel " << c;

    // Destroyed on a host thread while the message thread is still firing timers.
    std::atomic<bool> destroyed { false };
    std::thread destroying ([&] {
        shared.reset();
        destroyed = true;
    });
    EXPECT_TRUE (runMessageLoopUntil ([&] { return destroyed.load(); }, std::chrono::seconds (5)));
    destroying.join();
}
