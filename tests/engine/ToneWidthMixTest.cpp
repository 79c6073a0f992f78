/*
 * Checks the tone, width and mix stages on the wet signal of a bare 10 ms delay, each against a
 * formula applied to the input. Every case sets its parameter, calls start and renders through the
 * harness, then compares the output against the input delayed by the echo's 480 samples, or
 * against a render with the stage left flat.
 */
#include "SignalPathHarness.h"

using namespace harness;

namespace
{
// The Delay mode with one plain echo 10 ms late is the simplest wet path: what the tone, width and mix
// stages do is then all that changes between input and output.
class WetStages : public ::testing::Test
{
protected:
    // 10 ms at 48 kHz, the delay time set in SetUp.
    static constexpr int echo = 480;
    EkkoraProcessor processor;

    void SetUp() override
    {
        useBareDelay (processor);
        setParameter (processor, "sync", 0.0f);
        setParameter (processor, "timeMs", 10.0f);
    }

    void start() { startDelay (processor); }
};

// A ratio of 2 gives about 6.02 dB, and 0.5 about -6.02 dB.
double decibels (double ratio) { return 20.0 * std::log10 (ratio); }
} // namespace

TEST_F (WetStages, ToneTiltsLowsAndHighsBySixDecibelsAtTheEnds)
{
    // Tone 50 giving +3 dB at 10 kHz means the tilt in decibels is proportional to the tone, and 1
    // kHz is left at 0 dB.
    const struct
    {
        float tone;
        double hz, expectedDb;
    } cases[] = {
        { 100.0f, 10000.0, 6.0 }, { 100.0f, 50.0, -6.0 },  { 100.0f, 1000.0, 0.0 },
        { -100.0f, 10000.0, -6.0 }, { -100.0f, 50.0, 6.0 }, { 50.0f, 10000.0, 3.0 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.tone) + " at " + juce::String (c.hz) + " Hz");
        setParameter (processor, "tone", c.tone);
        start();

        auto buffer = sine (2, 48000, c.hz, 0.5f);
        render (processor, buffer);

        // The last half second holds whole periods of every test frequency.
        for (int ch = 0; ch < 2; ++ch)
            EXPECT_NEAR (decibels (amplitudeAt (buffer.getReadPointer (ch), 24000, 24000, c.hz) / 0.5), c.expectedDb,
                         0.1);
    }
}

TEST_F (WetStages, ToneWithinHalfAPointLeavesTheWetSignalUntouched)
{
    // The same noise is rendered for each tone, so any difference from the flat render comes from
    // the tone alone.
    const auto input = noise (2, 4000, 12);
    start();
    auto flat = input;
    render (processor, flat);

    for (float tone : { 0.5f, -0.5f, 0.6f, -0.6f })
    {
        SCOPED_TRACE (tone);
        setParameter (processor, "tone", tone);
        start();

        auto buffer = input;
        render (processor, buffer);

        const bool untouched = bitIdentical (buffer.getReadPointer (0), flat.getReadPointer (0), 4000)
                               && bitIdentical (buffer.getReadPointer (1), flat.getReadPointer (1), 4000);
        EXPECT_EQ (untouched, std::abs (tone) <= 0.5f);
    }
}

TEST_F (WetStages, WidthScalesTheSideSignalOnly)
{
    const auto input = noise (2, 3000, 31);

    for (float width : { 0.0f, 100.0f, 200.0f })
    {
        SCOPED_TRACE (width);
        setParameter (processor, "width", width);
        start();

        auto buffer = input;
        render (processor, buffer);

        double worst = 0.0;

        // Checking starts at the echo, the first sample where the delayed input reaches the
        // output.
        for (int i = echo; i < 3000; ++i)
        {
            const double l = input.getSample (0, i - echo), r = input.getSample (1, i - echo);
            // For l = 0.3 and r = 0.1, mid is 0.2 and side 0.1; at width 200 the expected left is
            // 0.4 and the right 0.0.
            const double mid = (l + r) / 2, side = (l - r) / 2 * width / 100.0;
            worst = std::max ({ worst, std::abs (buffer.getSample (0, i) - (mid + side)),
                                std::abs (buffer.getSample (1, i) - (mid - side)) });
        }

        EXPECT_LT (worst, 1.0e-6);

        if (width == 0.0f)
        {
            EXPECT_TRUE (bitIdentical (buffer.getReadPointer (0), buffer.getReadPointer (1), 3000));
        }
    }
}

TEST_F (WetStages, MixRampsForFiftyMillisecondsThenBlends)
{
    // 50 ms at 48 kHz.
    const int ramp = 2400;

    for (float mix : { 0.0f, 50.0f })
    {
        SCOPED_TRACE (mix);
        setParameter (processor, "mix", 100.0f);
        start();
        // Playing already: a change now glides (before the first block it is simply the value).
        renderSilence (processor, 1);
        setParameter (processor, "mix", mix);

        const auto input = noise (2, 6000, 40);
        auto buffer = input;
        render (processor, buffer);

        const double m = mix / 100.0;
        double worst = 0.0;

        // Past the ramp, the output must be the dry input weighted by 1 - m plus the echo weighted
        // by m.
        for (int c = 0; c < 2; ++c)
            for (int i = ramp; i < 6000; ++i)
                worst = std::max (worst, std::abs (buffer.getSample (c, i)
                                                   - (input.getSample (c, i) * (1 - m) + input.getSample (c, i - echo) * m)));

        EXPECT_LT (worst, 1.0e-6);
        EXPECT_GT (std::abs (buffer.getSample (0, ramp / 2) - input.getSample (0, ramp / 2)), 1.0e-4)
            << "still ramping half way";

        if (mix == 0.0f)
        {
            for (int c = 0; c < 2; ++c)
                EXPECT_TRUE (bitIdentical (buffer.getReadPointer (c) + ramp, input.getReadPointer (c) + ramp, 6000 - ramp));
        }
    }
}
