#include "RoomFixtures.h"
#include "SignalPathHarness.h"

#include <functional>
#include <iostream>

// A new response reaches a playing engine through a 50 ms crossfade, after it has run unheard on the
// live input until the input's start passed its main peak. A reverb's new tail still builds up from
// silence, so for the reverb the step allowed includes the new setting's response to a sine that starts
// at its peak; an EQ filter's output settles once its peak has passed, so there nothing beyond the
// steady sine's own step is allowed. These tests play a steady sine, make the change a user makes, and
// compare the largest sample-to-sample step around the change with those: a click of ours (a block of
// dry signal, a reset, a gap, a filter faded in before its peak) is a step well above them.

namespace
{
fixtures::RoomSpec roomWithSeed (juce::int64 seed, int frames, double rt60)
{
    fixtures::RoomSpec room;
    room.left = fixtures::decayingNoise (frames, 30, 48000.0, rt60, seed);
    room.right = fixtures::decayingNoise (frames, 30, 48000.0, rt60, seed + 1);
    room.rt60Mid = rt60;
    room.tone = { { 100.0, -4.0 }, { 440.0, 6.0 }, { 2000.0, 0.0 }, { 8000.0, -6.0 } };
    return room;
}

struct Change
{
    const char* name;
    int mode;
    std::function<void (EkkoraProcessor&)> make;
};

struct Steps
{
    float before, around, after, onset;
    float change; // largest difference between the steady output before and after, at the same phase
};

float largestDifference (const float* a, const float* b, size_t length)
{
    float difference = 0.0f;

    for (size_t i = 0; i < length; ++i)
        difference = std::max (difference, std::abs (a[i] - b[i]));

    return difference;
}

std::unique_ptr<EkkoraProcessor> playingRoom (int mode)
{
    auto processor = std::make_unique<EkkoraProcessor>();
    EXPECT_TRUE (fixtures::load (*processor, roomWithSeed (1, 12000, 0.2), false));
    harness::setParameter (*processor, "mode", (float) mode);
    harness::setParameter (*processor, "mix", 100.0f);
    return processor;
}

// The largest step of the changed setting's output when a sine starts at its peak from silence.
float onsetStep (const Change& change)
{
    auto processor = playingRoom (change.mode);
    change.make (*processor);
    processor->prepareToPlay (harness::rate, 512);

    juce::AudioBuffer<float> cosine (2, 24000);

    for (int c = 0; c < 2; ++c)
        for (int i = 0; i < 24000; ++i)
            cosine.setSample (c, i, 0.5f * (float) std::cos (harness::twoPi * 440.0 * i / harness::rate));

    harness::render (*processor, cosine);
    return harness::largestJump (cosine.getReadPointer (0), 0, 24000);
}

// Plays a 440 Hz sine for one second, makes the change, then keeps playing for another second.
Steps playThrough (const Change& change)
{
    auto playing = playingRoom (change.mode);
    auto& processor = *playing;
    processor.prepareToPlay (harness::rate, 512);

    // 375 blocks: the second after the change then ends a whole number of 440 Hz periods after it.
    const int second = 48000, blocks = 375;
    auto sine = harness::sine (2, blocks * 512, 440.0, 0.5f);
    juce::MidiBuffer midi;
    std::vector<float> out;
    bool changed = false;

    for (int start = 0; start < blocks * 512; start += 512)
    {
        if (start >= second && ! std::exchange (changed, true))
            change.make (processor);

        juce::AudioBuffer<float> block (sine.getArrayOfWritePointers(), 2, start, 512);
        processor.processBlock (block, midi);
        out.insert (out.end(), block.getReadPointer (0), block.getReadPointer (0) + 512);
    }

    // Both windows hold 110 whole periods of 440 Hz and lie a whole number of periods apart.
    const int end = (int) out.size(), quarter = second / 4;
    return { harness::largestJump (out.data(), second - quarter, second),
             harness::largestJump (out.data(), second, end - quarter),
             harness::largestJump (out.data(), end - quarter, end),
             onsetStep (change),
             largestDifference (out.data() + second - quarter, out.data() + end - quarter, (size_t) quarter) };
}
} // namespace

TEST (SwitchClicks, NewResponsesCrossfadeWithoutAStepBeyondTheSine)
{
    const Change changes[] = {
        { "a new room while the reverb plays", 0,
          [] (EkkoraProcessor& p) { EXPECT_TRUE (fixtures::load (p, roomWithSeed (9, 20000, 0.4), false)); } },
        { "size 100 to 140", 0,
          [] (EkkoraProcessor& p) { harness::setParameter (p, "size", 140.0f); p.timerCallback(); } },
        { "decay 100 to 30", 0,
          [] (EkkoraProcessor& p) { harness::setParameter (p, "decay", 30.0f); p.timerCallback(); } },
        { "EQ amount +100 to -100", 2,
          [] (EkkoraProcessor& p) { harness::setParameter (p, "eqAmount", -100.0f); p.timerCallback(); } },
        { "EQ to linear phase", 2,
          [] (EkkoraProcessor& p) { harness::setParameter (p, "eqLinear", 1.0f); p.timerCallback(); } },
        { "a new room while the EQ plays", 2,
          [] (EkkoraProcessor& p) {
              auto room = roomWithSeed (9, 20000, 0.4);
              room.tone = { { 100.0, 3.0 }, { 440.0, -8.0 }, { 8000.0, 2.0 } };
              EXPECT_TRUE (fixtures::load (p, room, false));
          } },
    };

    for (const auto& change : changes)
    {
        SCOPED_TRACE (change.name);
        const auto steps = playThrough (change);
        const bool filter = change.mode == 2;
        const float allowed = filter ? std::max (steps.before, steps.after)
                                     : std::max ({ steps.before, steps.after, steps.onset });

        std::cout << "  " << change.name << ": steady step " << steps.before << " before, " << steps.after
                  << " after, onset step " << steps.onset << "; largest step around the change " << steps.around
                  << " (" << steps.around / std::max (steps.before, steps.after) << " x steady, "
                  << steps.around / allowed << " x allowed); steady output moved by " << steps.change << "\n";

        EXPECT_LT (steps.around, allowed * 1.1f);
        EXPECT_GT (steps.change, 0.01f) << "the change was heard";
    }
}
