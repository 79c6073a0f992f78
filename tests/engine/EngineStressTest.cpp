/*
 * Runs the processor's block rendering on a thread of its own for three seconds while the test's
 * thread cycles through room loads and knob moves. Each knob move also calls timerCallback, so the
 * rebuilds the timer would do happen too. AudioThread feeds a sine into 512-sample blocks and
 * records whether every output stayed finite and how loud it got. The test then checks those
 * records, the number of blocks rendered, and that the whole session list ran at least once.
 */
#include "RoomFixtures.h"
#include "SignalPathHarness.h"

#include <atomic>
#include <functional>
#include <iostream>

// The audio thread renders 512-sample blocks in a loop for a few seconds while the message thread does
// everything a busy session does to it: rooms arrive, "size", "decay" and the EQ knobs move (with the
// timer's rebuilds), the mode changes. Run under ThreadSanitizer by scripts/tsan.sh; here it also checks
// that the output stays finite and bounded throughout.

namespace
{
// A quarter second of decaying noise at the given rate; the right channel is filled only when
// stereo, with the next seed.
fixtures::RoomSpec stressRoom (const char* type, uint32_t rate, bool stereo, juce::int64 seed)
{
    fixtures::RoomSpec room;
    room.type = type;
    room.rate = rate;
    room.left = fixtures::decayingNoise ((int) rate / 4, 25, rate, 0.12, seed);

    if (stereo)
        room.right = fixtures::decayingNoise ((int) rate / 4, 25, rate, 0.12, seed + 1);

    room.taps = { { 0.003, 0.9 }, { 0.006, 0.5 }, { 0.013, -0.4 } };
    room.tone = { { 60.0, 2.0 }, { 500.0, -3.0 }, { 4000.0, 4.0 } };
    return room;
}

class AudioThread
{
public:
    // The thread starts in the initializer list, which is sound only because thread is declared
    // after the atomics that run() reads, so they are initialized first.
    explicit AudioThread (EkkoraProcessor& p) : processor (p), thread ([this] { run(); }) {}

    // Clearing running ends the loop after the current block, and join waits for it before the
    // members go away.
    ~AudioThread()
    {
        running = false;
        thread.join();
    }

    long blocks() const { return rendered.load(); }
    bool stayedFinite() const { return finite.load(); }
    float loudest() const { return peak.load(); }

private:
    void run()
    {
        juce::AudioBuffer<float> buffer (2, 512);
        juce::MidiBuffer midi;
        double phase = 0.0;

        while (running)
        {
            // The phase carries across blocks, so the input sine has no break at block edges.
            for (int i = 0; i < 512; ++i, phase += 0.0575958653)
                buffer.setSample (0, i, 0.5f * (float) std::sin (phase)), buffer.setSample (1, i, buffer.getSample (0, i));

            processor.processBlock (buffer, midi);

            const auto range = buffer.findMinMax (0, 0, 512);
            // Once a non-finite block is seen, finite stays false for the rest of the run.
            finite = finite && std::isfinite (range.getStart()) && std::isfinite (range.getEnd());
            // The peak is the largest magnitude of either sign seen so far.
            peak = std::max ({ peak.load(), -range.getStart(), range.getEnd() });
            ++rendered;
        }
    }

    EkkoraProcessor& processor;
    std::atomic<bool> running { true }, finite { true };
    std::atomic<long> rendered { 0 };
    std::atomic<float> peak { 0.0f };
    std::thread thread;
};
} // namespace

TEST (EngineStress, AudioThreadRendersWhileTheMessageThreadLoadsRoomsAndMovesKnobs)
{
    EkkoraProcessor processor;
    ASSERT_TRUE (fixtures::load (processor, stressRoom ("reverb", 48000, true, 1)));
    processor.prepareToPlay (harness::rate, 512);

    using P = EkkoraProcessor&;
    // Each knob entry sets one parameter and then does the timer's work at once, as the timer
    // would after the move.
    auto knob = [] (const char* id, float value) {
        return [=] (P p) {
            harness::setParameter (p, id, value);
            p.timerCallback();
        };
    };
    const std::function<void (P)> session[] = {
        [] (P p) { EXPECT_TRUE (fixtures::load (p, stressRoom ("delay", 32000, false, 3))); },
        knob ("size", 130.0f),
        knob ("decay", 45.0f),
        knob ("eqAmount", -70.0f),
        knob ("mode", 2.0f),
        knob ("eqLinear", 1.0f),
        [] (P p) { EXPECT_TRUE (fixtures::load (p, stressRoom ("eq", 44100, true, 5))); },
        knob ("eqSmooth", 1.0f),
        knob ("size", 70.0f),
        knob ("mode", 0.0f),
        knob ("decay", 100.0f),
        [] (P p) { EXPECT_TRUE (fixtures::load (p, stressRoom ("reverb", 48000, true, 7))); },
        knob ("eqLinear", 0.0f),
        knob ("eqAmount", 100.0f),
        knob ("mode", 1.0f),
        knob ("eqSmooth", 0.0f),
    };

    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds (3);
    int events = 0;

    {
        // The audio thread lives only in this scope, so it has been joined before the event count
        // is checked below.
        AudioThread audio (processor);

        while (std::chrono::steady_clock::now() < end)
        {
            // The session repeats in order, one entry every 5 ms, until the three seconds are up.
            session[(size_t) events++ % std::size (session)](processor);
            std::this_thread::sleep_for (std::chrono::milliseconds (5));
        }

        std::cout << "  rendered " << audio.blocks() << " blocks while the message thread made " << events
                  << " changes\n";
        EXPECT_GT (audio.blocks(), 20);
        EXPECT_TRUE (audio.stayedFinite());
        EXPECT_LT (audio.loudest(), 16.0f);
    }

    // The whole session list must have run at least once.
    EXPECT_GE (events, (int) std::size (session));
}
