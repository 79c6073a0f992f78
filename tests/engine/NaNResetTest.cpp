#include "RoomFixtures.h"
#include "SignalPathHarness.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

// One bad input sample used to silence a mode until the next preparation: a NaN or an infinity let
// into the delay's feedback, the convolvers' past input or the tone shelves stays there. Once the
// input is clean again, every mode plays finite audio at once, and keeps playing.

namespace
{
fixtures::RoomSpec roomForNaNs()
{
    fixtures::RoomSpec room;
    room.left = fixtures::decayingNoise (9600, 20, 48000, 0.15, 4);
    room.taps = { { 0.002, 1.0 }, { 0.006, 0.7 }, { 0.011, 0.4 } };
    room.tone = { { 100.0, 4.0 }, { 1000.0, 0.0 }, { 8000.0, -5.0 } };
    return room;
}

juce::AudioBuffer<float> sine (int samples)
{
    juce::AudioBuffer<float> audio (2, samples);

    for (int i = 0; i < samples; ++i)
        for (int c = 0; c < 2; ++c)
            audio.setSample (c, i, 0.3f * (float) std::sin (0.02 * i + c));

    return audio;
}

double energy (const juce::AudioBuffer<float>& audio)
{
    double sum = 0.0;

    for (int c = 0; c < audio.getNumChannels(); ++c)
        for (int i = 0; i < audio.getNumSamples(); ++i)
            sum += (double) audio.getSample (c, i) * audio.getSample (c, i);

    return sum;
}

bool allFinite (const juce::AudioBuffer<float>& audio)
{
    return std::isfinite (energy (audio));
}
} // namespace

TEST (NaNReset, EveryModeIsFiniteAtOnceWhenTheInputIsCleanAgain)
{
    const float inf = std::numeric_limits<float>::infinity();
    const float badSamples[] = { std::numeric_limits<float>::quiet_NaN(), inf, -inf, 3.0e38f, -3.0e38f };
    const char* modes[] = { "Reverb", "Delay", "EQ" };

    // What each mode plays after a first block like the poisoned one but clean.
    const auto playedAfter = [] (int mode, float firstBlockBadSample) {
        EkkoraProcessor processor;
        EXPECT_TRUE (fixtures::load (processor, roomForNaNs()));
        processor.prepareToPlay (harness::rate, 512);
        setParameter (processor, "mode", (float) mode);
        setParameter (processor, "mix", 100.0f);
        setParameter (processor, "feedback", 90.0f);
        setParameter (processor, "tone", 60.0f);
        processor.timerCallback();

        auto first = sine (512);
        first.setSample (0, 100, firstBlockBadSample);
        first.setSample (1, 300, firstBlockBadSample);
        harness::render (processor, first);

        auto clean = sine (48000);
        harness::render (processor, clean);
        return clean;
    };

    for (int mode = 0; mode < 3; ++mode)
    {
        const double unpoisoned = energy (playedAfter (mode, 0.0f));

        for (float bad : badSamples)
        {
            // Clean input from the very next block on: finite, and the mode still sounds as it would.
            const auto clean = playedAfter (mode, bad);
            EXPECT_TRUE (allFinite (clean)) << modes[mode] << " after " << bad;
            EXPECT_NEAR (energy (clean) / unpoisoned, 1.0, 0.05) << modes[mode] << " changed its sound after " << bad;
        }
    }
}

// Flushing denormals is what keeps them from costing more than normal samples; it also means they
// play exactly as silence does.
TEST (NaNReset, DenormalInputPlaysExactlyAsSilence)
{
    for (int mode = 0; mode < 3; ++mode)
    {
        juce::AudioBuffer<float> outputs[2];

        for (int denormal = 0; denormal < 2; ++denormal)
        {
            EkkoraProcessor processor;
            ASSERT_TRUE (fixtures::load (processor, roomForNaNs()));
            processor.prepareToPlay (harness::rate, 512);
            setParameter (processor, "mode", (float) mode);
            processor.timerCallback();

            auto& audio = outputs[denormal];
            audio.setSize (2, 4096);
            audio.clear();

            if (denormal == 1)
                for (int i = 0; i < audio.getNumSamples(); ++i)
                    for (int c = 0; c < 2; ++c)
                        audio.setSample (c, i, (i % 2 ? 1.0f : -1.0f) * std::numeric_limits<float>::denorm_min() * (float) (1 + i % 1000));

            harness::render (processor, audio);
        }

        for (int c = 0; c < 2; ++c)
            EXPECT_EQ (std::memcmp (outputs[0].getReadPointer (c), outputs[1].getReadPointer (c), sizeof (float) * 4096), 0)
                << "mode " << mode << ", channel " << c;
    }
}
