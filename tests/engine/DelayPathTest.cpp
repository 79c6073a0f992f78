/*
 * Drives the processor's bare delay path with impulses and checks its output sample by sample
 * against what the parameters predict: tap placement for free and tempo-synced times, the
 * single-tap fallback when the tap lock is busy, feedback through a low-pass, blending with a
 * room's early response, and which host tempos are kept. DelayPath owns one processor and one
 * tempo head shared by every case of a test. Parameters and taps are set first, start() runs next,
 * and impulseResponse renders last, so each case begins with its new settings in place.
 * expectOnlyEchoes demands exact equality, while echoOracle gives a closed form that is compared
 * within a tolerance.
 */
#include "SignalPathHarness.h"

using namespace harness;

namespace
{
using Echoes = std::vector<std::pair<int, float>>; // sample index, gain

class DelayPath : public ::testing::Test
{
protected:
    EkkoraProcessor processor;
    TempoHead head;

    // Every test starts from the bare delay set up by useBareDelay.
    void SetUp() override
    {
        useBareDelay (processor);
    }

    void start() { startDelay (processor); }

    // A two-channel impulse of the given length, rendered in place.
    juce::AudioBuffer<float> impulseResponse (int length)
    {
        auto buffer = impulse (2, length);
        render (processor, buffer);
        return buffer;
    }
};

// Every sample is exactly the sum of the echoes that land on it, or zero.
void expectOnlyEchoes (const juce::AudioBuffer<float>& out, const Echoes& echoes)
{
    for (int c = 0; c < out.getNumChannels(); ++c)
    {
        // Gains are summed per index, so echoes landing on the same sample add; every echo index
        // must be below the buffer length.
        std::vector<float> expected ((size_t) out.getNumSamples(), 0.0f);

        for (auto [at, gain] : echoes)
            expected[(size_t) at] += gain;

        int wrong = 0, firstWrong = -1;

        // Only the first mismatch is recorded, through the post-increment test, while every
        // mismatch is counted.
        for (int i = 0; i < out.getNumSamples(); ++i)
            if (out.getSample (c, i) != expected[(size_t) i] && wrong++ == 0)
                firstWrong = i;

        EXPECT_EQ (wrong, 0) << "channel " << c << ", first at sample " << firstWrong << ": "
                             << (firstWrong >= 0 ? out.getSample (c, firstWrong) : 0.0f);
    }
}

// The recirculating memory in closed form: the impulse, then f^m times the m-fold convolution of the
// 5 kHz one-pole's impulse response a(1-a)^k, m feedback periods later; each tap reads that memory.
std::vector<double> echoOracle (const std::vector<std::pair<int, double>>& taps, double feedback, int length)
{
    // The one-pole coefficient for a 5 kHz cutoff at the harness rate, which gives the kernel
    // a(1-a)^k.
    const double a = 1.0 - std::exp (-2.0 * juce::MathConstants<double>::pi * 5000.0 / rate);
    // taps must not be empty, and its last delay is taken as the feedback period.
    const int period = taps.back().first;

    std::vector<double> onePole ((size_t) length), power ((size_t) length, 0.0), memory ((size_t) length, 0.0);

    for (int k = 0; k < length; ++k)
        onePole[(size_t) k] = a * std::pow (1.0 - a, k);

    power[0] = 1.0;
    double gain = 1.0;

    // Pass m adds f^m times the m-fold kernel, shifted m periods, to the memory; power starts as a
    // unit impulse, so pass 0 is the impulse itself. With length 3000 and a period of 480 this
    // runs 7 passes.
    for (int m = 0; m * period < length; ++m)
    {
        for (int k = 0; k + m * period < length; ++k)
            memory[(size_t) (k + m * period)] += gain * power[(size_t) k];

        std::vector<double> next ((size_t) length, 0.0);

        // Direct convolution, quadratic in length, is why the feedback test keeps its buffers
        // short.
        for (int k = 0; k < length; ++k)
            for (int j = 0; j <= k; ++j)
                next[(size_t) k] += onePole[(size_t) j] * power[(size_t) (k - j)];

        power.swap (next);
        gain *= feedback;
    }

    std::vector<double> out ((size_t) length, 0.0);

    // Each tap reads the memory at its own delay and adds it with its gain.
    for (auto [delay, tapGain] : taps)
        for (int n = delay; n < length; ++n)
            out[(size_t) n] += tapGain * memory[(size_t) (n - delay)];

    return out;
}
} // namespace

TEST_F (DelayPath, TapsLandOnTheDelayTimeScaledByTheirPositions)
{
    // Worked cases at 48 samples per millisecond: 1/4 at 120 BPM is 0.5 s, or 24000 samples, and
    // the taps at 1.5 and 2.0 land at 36000 and 48000; 350 ms is 16800. For 1/16 at 399 BPM,
    // 60/399/4 s is 1804.5 samples, rounded to 1805, and 1.3 times that is 2345.9, rounded to
    // 2346.
    const struct
    {
        const char* name;
        bool sync;
        int division;
        double hostBpm;
        float timeMs;
        std::vector<std::pair<float, float>> taps;
        Echoes echoes;
        int length;
    } cases[] = {
        { "1/4 at 120 BPM, room taps at 10, 20 and 30 ms", true, 5, 120.0, 350.0f,
          { { 1.0f, 0.8f }, { 1.5f, -0.25f }, { 2.0f, 0.5f } }, { { 24000, 0.8f }, { 36000, -0.25f }, { 48000, 0.5f } },
          50000 },
        { "no room taps: one tap of gain 1 at the free time", false, 5, 120.0, 350.0f, {}, { { 16800, 1.0f } }, 20000 },
        { "one room tap plays at the delay time with its gain", false, 5, 120.0, 100.0f, { { 1.0f, 0.6f } },
          { { 4800, 0.6f } }, 6000 },
        { "1 BAR at 30 BPM: the last tap is clamped to the memory", true, 8, 30.0, 350.0f,
          { { 1.0f, 0.7f }, { 2.0f, 0.4f } }, { { 384000, 0.7f }, { 407998, 0.4f } }, 408200 },
        { "1/16 at 399 BPM rounds to whole samples", true, 0, 399.0, 350.0f, { { 1.0f, 1.0f }, { 1.3f, 0.5f } },
          { { 1805, 1.0f }, { 2346, 0.5f } }, 3000 },
    };

    for (const auto& c : cases)
    {
        // One processor serves every case, so each case sets all of sync, division, time and taps
        // itself before start().
        SCOPED_TRACE (c.name);
        head.bpm = c.hostBpm;
        processor.setPlayHead (&head);
        setParameter (processor, "sync", c.sync ? 1.0f : 0.0f);
        setParameter (processor, "division", (float) c.division);
        setParameter (processor, "timeMs", c.timeMs);
        setTaps (processor, c.taps);
        start();

        expectOnlyEchoes (impulseResponse (c.length), c.echoes);
    }
}

TEST_F (DelayPath, BusyTapLockFallsBackToOneTapInsteadOfWaiting)
{
    setParameter (processor, "sync", 0.0f);
    setParameter (processor, "timeMs", 10.0f);
    setTaps (processor, { { 1.0f, 0.8f }, { 2.0f, 0.5f } });
    start();

    // The lock is held on the rendering thread itself, so the render must not block on it or this
    // test would hang; it plays one tap of gain 1 at 10 ms, sample 480, instead.
    const juce::SpinLock::ScopedLockType heldByTheMessageThread (processor.tapLock);
    expectOnlyEchoes (impulseResponse (2000), { { 480, 1.0f } });
}

TEST_F (DelayPath, FeedbackRecirculatesTheLastTapThroughTheLowPass)
{
    const struct
    {
        float feedback;
        std::vector<std::pair<float, float>> taps;
        std::vector<std::pair<int, double>> expectedTaps; // delay in samples, gain
    } cases[] = {
        { 50.0f, {}, { { 480, 1.0 } } },
        { 95.0f, { { 1.0f, 0.8f }, { 1.5f, 0.5f } }, { { 480, 0.8 }, { 720, 0.5 } } },
    };

    setParameter (processor, "sync", 0.0f);
    setParameter (processor, "timeMs", 10.0f);

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.feedback);
        setParameter (processor, "feedback", c.feedback);
        // The period the oracle uses is the last expected tap: 480 with no taps, and 720 for
        // positions 1.0 and 1.5 of 10 ms.
        setTaps (processor, c.taps);
        start();

        const int length = 3000;
        const auto out = impulseResponse (length);
        const auto expected = echoOracle (c.expectedTaps, c.feedback / 100.0, length);

        double worst = 0.0;

        for (int i = 0; i < length; ++i)
            worst = std::max (worst, std::abs (out.getSample (0, i) - expected[(size_t) i]));

        EXPECT_LT (worst, 1.0e-6);
        // Both channels must come out bit for bit the same.
        EXPECT_TRUE (bitIdentical (out.getReadPointer (0), out.getReadPointer (1), length));
    }
}

TEST_F (DelayPath, RoomBlendFollowsTheRoomParameter)
{
    const auto early = noise (2, 1500, 77);
    const auto played = asPlayed (early, false);

    const struct
    {
        float room;
        bool responseArrived;
        // Full room weight gives 1.5 of the convolved echo and no plain one; half gives 0.5 and
        // 0.75; 0.1 gives the plain echo alone; with no early response yet the plain echo plays at
        // full weight whatever the room value.
        double plain, convolved; // weights of the plain echo and of the echo through the early response
    } cases[] = {
        { 100.0f, true, 0.0, 1.5 },
        { 50.0f, true, 0.5, 0.75 },
        { 0.1f, true, 1.0, 0.0 },
        { 100.0f, false, 1.0, 0.0 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.room) + (c.responseArrived ? "" : ", before the early response"));
        EkkoraProcessor blended;
        setParameter (blended, "mode", 1.0f);
        setParameter (blended, "mix", 100.0f);
        setParameter (blended, "feedback", 0.0f);
        setParameter (blended, "sync", 0.0f);
        setParameter (blended, "timeMs", 10.0f);
        setParameter (blended, "room", c.room);
        blended.prepareToPlay (rate, 512);
        // Marked loaded directly, so only the posted early response decides whether convolution is
        // available.
        blended.roomLoaded = true;

        if (c.responseArrived)
        {
            post (blended.roomMailbox, early);

            // The test waits for the convolver only when convolution should be heard; otherwise
            // one silent block is rendered before the impulse.
            if (c.convolved > 0.0)
                ASSERT_TRUE (settle (blended, blended.roomConv, 1500));
            else
                renderSilence (blended, 512);
        }

        auto out = impulse (2, 2500);
        render (blended, out);

        for (int ch = 0; ch < 2; ++ch)
        {
            double worst = 0.0;

            for (int i = 0; i < 2500; ++i)
            {
                double expected = (i == 480 ? c.plain : 0.0);

                // The convolved part is the played early response, 1500 samples long, starting at
                // the 480-sample echo.
                if (i >= 480 && i - 480 < 1500)
                    expected += c.convolved * played[(size_t) ch][(size_t) (i - 480)];

                worst = std::max (worst, std::abs (out.getSample (ch, i) - expected));
            }

            EXPECT_LT (worst, 1.0e-6) << "channel " << ch;
        }
    }
}

TEST_F (DelayPath, HostTempoOutsideTwentyToFourHundredIsIgnored)
{
    const struct
    {
        bool attached;
        std::optional<double> reported;
        double expected;
    } steps[] = {
        { false, {}, 120.0 }, { true, 100.0, 100.0 }, { true, 20.0, 100.0 },   { true, 400.0, 100.0 },
        { true, {}, 100.0 },  { true, 20.5, 20.5 },   { true, 399.5, 399.5 }, { false, {}, 399.5 },
    };

    start();

    for (const auto& step : steps)
    {
        head.bpm = step.reported ? juce::Optional<double> (*step.reported) : juce::Optional<double>();
        processor.setPlayHead (step.attached ? &head : nullptr);
        renderSilence (processor, 64);
        EXPECT_EQ (processor.hostBpm.load(), step.expected)
            << (step.attached ? "reported " + (step.reported ? std::to_string (*step.reported) : "nothing") : "no host");
    }

    // The tempo that is kept is the one the echoes follow: 1/4 at 100 BPM is 0.6 s.
    head.bpm = 100.0;
    processor.setPlayHead (&head);
    renderSilence (processor, 64);
    // 400 BPM is refused, so the delay stays at 1/4 of 100 BPM, which is 0.6 s or 28800 samples.
    head.bpm = 400.0;
    setParameter (processor, "division", 5.0f);
    start();
    expectOnlyEchoes (impulseResponse (30000), { { 28800, 1.0f } });
}
