/*
 * Tests how loading a room builds the reverb response, the early-reflection window, the tap list
 * and the tone filter. Each test loads a RoomSpec made from synthetic signals through the
 * fixtures' load and takes the records the processor posts to its reverb, room and eq mailboxes.
 * The view fields the display reads (irSeconds, rt60, decayCurve, tone) are checked alongside.
 * TimerRebuilds tells what timerCallback rebuilt from which mailboxes hold a record afterwards.
 */
#include "RoomFixtures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>

using namespace fixtures;

namespace
{
constexpr double pi = 3.14159265358979323846;

// Amplitude ratio in dB, taking the absolute value so that negative sample ratios are measured
// too.
double db (double ratio)
{
    return 20.0 * std::log10 (std::abs (ratio));
}

// Magnitude in dB of a filter at one frequency, summed directly from its taps.
double responseDb (const std::vector<float>& h, double frequency, double rate)
{
    // Evaluates the filter's transform at exactly this frequency, the sum of
    // h[n]·e^(-j·2π·f·n/rate), so there is no rounding to FFT bins.
    std::complex<double> sum;

    for (size_t n = 0; n < h.size(); ++n)
        sum += (double) h[n] * std::polar (1.0, -2.0 * pi * frequency * (double) n / rate);

    return 20.0 * std::log10 (std::abs (sum));
}

// Only the left channel is filled; every other RoomSpec field keeps its default, so a second
// channel has to be derived by the build.
RoomSpec monoRoom (std::vector<float> samples, uint32_t rate = 48000)
{
    RoomSpec spec;
    spec.left = std::move (samples);
    spec.rate = rate;
    return spec;
}
} // namespace

TEST (ReverbBuild, SizeStretchesTheResponseOnlyBeyondATenthOfAPercent)
{
    const auto samples = decayingNoise (4800, 0, 48000.0, 0.1, 1);
    // Size scales the length: 150 gives 4800·1.5 = 7200 samples and 50 gives 2400, while 100.05 is
    // only 0.05% off and must leave the samples exactly as given.
    const struct
    {
        float size;
        double expectedLength;
        bool untouched;
    } cases[] = { { 100.0f, 4800, true }, { 100.05f, 4800, true }, { 150.0f, 7200, false }, { 50.0f, 2400, false } };

    for (const auto& c : cases)
    {
        EkkoraProcessor processor;
        setParameter (processor, "size", c.size);
        ASSERT_TRUE (load (processor, monoRoom (samples)));
        const auto record = takeRecord (processor.reverbMailbox);
        ASSERT_NE (record, nullptr);

        // Two samples of slack allow for rounding in the stretched length.
        EXPECT_NEAR (record->buffer.getNumSamples(), c.expectedLength, 2.0) << c.size;
        EXPECT_EQ (record->buffer.getNumChannels(), 2);
        const auto left = channel (*record, 0);
        const auto peak = std::max_element (left.begin(), left.end(), [] (float a, float b) { return std::abs (a) < std::abs (b); })
                          - left.begin();
        // irSeconds is the time from the loudest left sample to the end, at 48000 samples per
        // second.
        EXPECT_NEAR (processor.view.irSeconds, (double) (left.size() - (size_t) peak) / 48000.0, 1e-12) << c.size;

        if (c.untouched)
        {
            EXPECT_EQ (channel (*record, 0), samples) << c.size;
        }
    }
}

TEST (ReverbBuild, MonoRoomAtAnotherRateArrivesStereoAtTheSessionRateDecorrelatedOnlyAfterTheDirectSound)
{
    const int peak = 320;
    // 16000 samples at 32 kHz last 0.5 s, so at the 48 kHz session rate they become 24000 samples.
    auto spec = monoRoom (decayingNoise (16000, peak, 32000.0, 0.3, 2), 32000);
    EkkoraProcessor processor; // session rate 48000 until prepared
    ASSERT_TRUE (load (processor, spec));
    const auto record = takeRecord (processor.reverbMailbox);
    ASSERT_NE (record, nullptr);

    EXPECT_EQ (record->sampleRate, 48000.0);
    EXPECT_NEAR (record->buffer.getNumSamples(), 24000, 2);

    const auto left = channel (*record, 0), right = channel (*record, 1);
    // 320·3/2 = 480, the peak's position once resampled from 32 kHz to 48 kHz.
    const int sessionPeak = peak * 3 / 2;

    // The resampling kernel reaches about a millisecond, so compare just inside the fade's edges.
    for (int i = 0; i < sessionPeak + 48 * 19; ++i)
        ASSERT_NEAR (left[(size_t) i], right[(size_t) i], 1e-6) << i;

    // The energies are summed from 26 ms past the peak, sample 480 + 1248 = 1728. Unrelated
    // channels of equal level give a difference energy near twice the left energy, comfortably
    // above it.
    double difference = 0, energy = 0;

    for (size_t i = (size_t) (sessionPeak + 48 * 26); i < left.size(); ++i)
    {
        difference += (left[i] - right[i]) * (left[i] - right[i]);
        energy += left[i] * left[i];
    }

    EXPECT_GT (difference, energy) << "the channels should be unrelated once the fade is over";
}

TEST (ReverbBuild, DecayShortensTheTailFromThePeakOnToTheWantedReverberationTime)
{
    const int peak = 100;
    // A peak of 1.0 at sample 100 on a flat 0.5 tail, so the decay's gain shows directly as each
    // tail sample over 0.5; the 0.3 before it must stay untouched.
    std::vector<float> samples (48000, 0.5f);
    std::fill (samples.begin(), samples.begin() + peak, 0.3f);
    samples[peak] = 1.0f;

    auto spec = monoRoom (samples);
    spec.rt60Mid = 0.8;
    EkkoraProcessor processor;
    // Decay 50 halves the measured 0.8 s to a wanted 0.4 s.
    setParameter (processor, "decay", 50.0f);
    ASSERT_TRUE (load (processor, spec));
    const auto left = channel (*takeRecord (processor.reverbMailbox), 0);

    for (int i = 0; i < peak; ++i)
        ASSERT_EQ (left[(size_t) i], 0.3f);

    // From -60 dB in 0.8 s to -60 dB in 0.4 s: the envelope is -3·t·(1/0.4 - 1/0.8) decades.
    for (double t : { 0.1, 0.2, 0.4, 0.8 })
        EXPECT_NEAR (db (left[(size_t) (peak + t * 48000)] / 0.5), -60.0 * t * (1.0 / 0.4 - 1.0 / 0.8), 0.01) << t;

    // At t = 0.4 the envelope is -60·0.4·(2.5 - 1.25) = -30 dB.
    EXPECT_NEAR (db (left[(size_t) (peak + 0.4 * 48000)] / 0.5), -30.0, 0.01);
    EXPECT_DOUBLE_EQ (processor.view.rt60, 0.4);
}

TEST (ReverbBuild, EffectiveReverberationTimeFollowsSizeAndDecayAndReplacesImplausibleMeasurements)
{
    // The effective time is the measured time scaled by size/100 and decay/100, so 0.8 at size 150
    // gives 1.2. Measurements of 0.03 and 0.05 are replaced by 1.0 before scaling, so decay 50
    // then gives 0.5.
    const struct
    {
        double rt60Mid;
        float size, decay;
        double expected;
    } cases[] = {
        { 0.8, 100, 100, 0.8 }, { 0.8, 100, 50, 0.4 },  { 0.03, 100, 100, 1.0 },
        { 0.03, 100, 50, 0.5 }, { 0.8, 150, 100, 1.2 }, { 0.05, 100, 100, 1.0 },
    };

    for (const auto& c : cases)
    {
        auto spec = monoRoom (decayingNoise (2400, 0, 48000.0, 0.05, 3));
        spec.rt60Mid = c.rt60Mid;
        EkkoraProcessor processor;
        setParameter (processor, "size", c.size);
        setParameter (processor, "decay", c.decay);
        ASSERT_TRUE (load (processor, spec));
        EXPECT_NEAR (processor.view.rt60, c.expected, 1e-6) << c.rt60Mid << " " << c.size << " " << c.decay;
    }
}

TEST (ReverbBuild, DecayCurveIsTheBackwardIntegratedEnergyAtThreeHundredPointsFlooredAtMinusNinety)
{
    const int peak = 50, frames = 6000;
    std::vector<float> samples ((size_t) frames, 0.0f);
    // A smaller click before the peak at 50; the peak search has to pass it by, and the energy
    // from the peak on leaves it out.
    samples[10] = 0.2f;

    for (int i = peak; i < 4000; ++i)
        samples[(size_t) i] = (float) std::exp (-(i - peak) / 250.0);

    EkkoraProcessor processor;
    ASSERT_TRUE (load (processor, monoRoom (samples)));
    const auto curve = processor.view.decayCurve;
    ASSERT_EQ (curve.size(), 300u);

    // Reference energy from index to the end, summed in long double to keep the small late terms.
    auto energyFrom = [&] (int index)
    {
        long double sum = 0;

        for (int k = index; k < frames; ++k)
            sum += (long double) samples[(size_t) k] * samples[(size_t) k];

        return (double) sum;
    };

    for (int q = 0; q < 300; ++q)
    {
        // The 300 points spread evenly from the peak to the last frame inclusive: q = 0 is 50, q =
        // 299 is 5999, and q = 150 is 50 + 5949·150/299 = 3034 with integer division.
        const int index = peak + (frames - 1 - peak) * q / 299;
        // The 1e-30 guard keeps the logarithm finite once the energy is zero past sample 4000, and
        // the outer max applies the -90 dB floor.
        const double expected = std::max (-90.0, 10.0 * std::log10 (std::max (energyFrom (index), 1e-30) / energyFrom (peak)));
        EXPECT_NEAR (curve[(size_t) q], expected, 1e-3) << q;
    }

    EXPECT_EQ (curve.front(), 0.0f);
    EXPECT_EQ (curve.back(), -90.0f);
    // (6000 - 50)/48000 ≈ 0.124 s, measured from the peak.
    EXPECT_NEAR (processor.view.irSeconds, (frames - peak) / 48000.0, 1e-12);
}

TEST (RoomBuild, EarlyWindowStartsAMillisecondBeforeThePeakAndFadesItsLastTwentyMilliseconds)
{
    const int peak = 96; // 2 ms
    // The window starts 48 samples (1 ms) before the peak and holds at most 5760 samples (120 ms).
    // Shorter rooms give what is left after the start: 2048 - 48 = 2000 and 548 - 48 = 500.
    const struct
    {
        int frames, expectedLength;
    } cases[] = { { 20000, 5760 }, { 48 + 2000, 2000 }, { 48 + 500, 500 } };

    for (const auto& c : cases)
    {
        const auto samples = decayingNoise (c.frames, peak, 48000.0, 0.2, 4);
        EkkoraProcessor processor;
        ASSERT_TRUE (load (processor, monoRoom (samples)));
        const auto record = takeRecord (processor.roomMailbox);
        ASSERT_NE (record, nullptr);
        ASSERT_EQ (record->buffer.getNumSamples(), c.expectedLength) << c.frames;

        const auto left = channel (*record, 0), right = channel (*record, 1);
        // 960 samples is 20 ms at 48 kHz.
        const int fade = 960, length = c.expectedLength;

        for (int i = 0; i < length; ++i)
        {
            const int j = length - 1 - i;
            // A raised cosine counted from the window's end: j = 0 gives 0, j = 480 gives 0.5, and
            // j from 960 on gives 1.
            const double gain = j < fade ? 0.5 * (1.0 - std::cos (pi * j / fade)) : 1.0;
            // The window's sample i is the room's sample 48 + i, one millisecond before the peak
            // at 96.
            ASSERT_NEAR (left[(size_t) i], samples[(size_t) (48 + i)] * gain, 1e-7) << c.frames << " at " << i;
        }

        EXPECT_EQ (left.back(), 0.0f);
        EXPECT_EQ (right.back(), 0.0f);
        EXPECT_EQ (samples[(size_t) peak], 1.0f);
        EXPECT_NE (left[48], 0.0f) << "the direct sound sits one millisecond into the window";
    }
}

TEST (RoomBuild, StereoRoomKeepsItsOwnSecondChannel)
{
    auto spec = monoRoom (decayingNoise (9000, 200, 48000.0, 0.2, 5));
    // A different seed, so a right channel copied from the left would fail the comparisons below.
    spec.right = decayingNoise (9000, 200, 48000.0, 0.2, 6);
    EkkoraProcessor processor;
    ASSERT_TRUE (load (processor, spec));

    const auto reverb = takeRecord (processor.reverbMailbox);
    EXPECT_EQ (channel (*reverb, 1), spec.right);

    const auto early = takeRecord (processor.roomMailbox);
    // With the peak at 200 the window starts at 152, so window sample 100 is room sample 252.
    EXPECT_EQ (channel (*early, 1)[100], spec.right[252]);
}

TEST (RoomBuild, TapsSpanTheDelayTimeToTwiceItWithTheRoomsSpacing)
{
    std::vector<std::pair<double, double>> ten;

    // Ten taps from 2 ms to 11 ms, with gains falling by 0.05 each.
    for (int i = 0; i < 10; ++i)
        ten.push_back ({ 0.002 + 0.001 * i, 1.0 - 0.05 * i });

    // Each position is 1 plus the tap's offset from the first tap over the span of all taps, so
    // delays run from the delay time to twice it. For example, 4, 8 and 16 ms give 1, 1 + 4/12 =
    // 4/3 and 2. One tap, or taps sharing a time, sit at 1. Of ten taps only the first eight are
    // kept, at 1 + i/9, with the span still set by all ten.
    const struct
    {
        std::vector<std::pair<double, double>> taps;
        std::vector<float> positions, gains;
    } cases[] = {
        { {}, {}, {} },
        { { { 0.01, 0.7 } }, { 1.0f }, { 0.7f } },
        { { { 0.004, 1.0 }, { 0.008, 0.5 }, { 0.016, 0.25 } }, { 1.0f, 4.0f / 3.0f, 2.0f }, { 1.0f, 0.5f, 0.25f } },
        { ten, { 1.0f, 10.0f / 9, 11.0f / 9, 12.0f / 9, 13.0f / 9, 14.0f / 9, 15.0f / 9, 16.0f / 9 },
          { 1.0f, 0.95f, 0.9f, 0.85f, 0.8f, 0.75f, 0.7f, 0.65f } },
        { { { 0.01, 0.5 }, { 0.01, 0.4 } }, { 1.0f, 1.0f }, { 0.5f, 0.4f } },
    };

    for (const auto& c : cases)
    {
        auto spec = monoRoom (decayingNoise (2400, 0, 48000.0, 0.05, 7));
        spec.taps = c.taps;
        EkkoraProcessor processor;
        ASSERT_TRUE (load (processor, spec));

        ASSERT_EQ (processor.tapCount, (int) c.positions.size()) << c.taps.size();

        for (size_t i = 0; i < c.positions.size(); ++i)
        {
            EXPECT_NEAR (processor.tapPos[i], c.positions[i], 1e-5) << c.taps.size() << " tap " << i;
            // Gains pass through in the taps' order, unchanged.
            EXPECT_FLOAT_EQ (processor.tapGain[i], c.gains[i]) << c.taps.size() << " tap " << i;
        }
    }
}

// Without an audio device the window would otherwise show an empty tone plot: the filter is built for
// the session rate the processor holds until a device prepares it, then again for the device's rate.
TEST (EqBuild, IsBuiltAtTheDefaultSessionRateBeforeTheFirstPrepareAndRebuiltByIt)
{
    EkkoraProcessor processor;
    // No prepareToPlay has run, so the filter can only be built at the processor's default session
    // rate.
    ASSERT_TRUE (load (processor, monoRoom (decayingNoise (2400, 0, 48000.0, 0.05, 8))));

    const auto beforePrepare = takeRecord (processor.eqMailbox);
    ASSERT_NE (beforePrepare, nullptr) << "built while the room was loaded";
    EXPECT_EQ (beforePrepare->sampleRate, 48000.0);
    EXPECT_EQ (beforePrepare->buffer.getNumSamples(), 16384) << "a minimum-phase filter at 48 kHz";
    EXPECT_FALSE (processor.view.tone.empty());
    EXPECT_EQ (processor.builtEqRate, 48000.0);

    processor.timerCallback();
    // The record was just taken, so an empty slot shows that the timer posted nothing new.
    EXPECT_EQ (processor.eqMailbox.slot.load(), nullptr) << "nothing changed, so the timer builds nothing";

    processor.prepareToPlay (96000.0, 512);
    EXPECT_EQ (processor.builtEqRate, 96000.0);
    EXPECT_TRUE (processor.eqReady);
}

TEST (EqBuild, AmountZeroIsFlatInBothPhases)
{
    const struct
    {
        bool linear;
        int length, impulseAt;
    } cases[] = { { true, 8192, 4096 }, { false, 16384, 0 } };

    for (const auto& c : cases)
    {
        auto spec = monoRoom (decayingNoise (4800, 0, 48000.0, 0.05, 9));
        spec.tone = { { 100, -12 }, { 1000, 6 }, { 8000, -9 } };
        EkkoraProcessor processor;
        setParameter (processor, "eqAmount", 0.0f);
        setParameter (processor, "eqLinear", c.linear ? 1.0f : 0.0f);
        ASSERT_TRUE (load (processor, spec));
        processor.prepareToPlay (48000.0, 512);
        // rebuildEq posts a filter built at the prepared 48 kHz with the amount and phase set
        // above.
        processor.rebuildEq();
        const auto record = takeRecord (processor.eqMailbox);
        ASSERT_NE (record, nullptr);
        ASSERT_EQ (record->buffer.getNumChannels(), 1);
        ASSERT_EQ (record->buffer.getNumSamples(), c.length);
        EXPECT_EQ (record->sampleRate, 48000.0);

        const auto h = channel (*record, 0);
        // The linear filter carries a Hann window over length - 1, so its centre tap is scaled by
        // 0.5·(1 - cos(2π·4096/8191)), just under 1.
        const double weight = c.linear ? 0.5 * (1.0 - std::cos (2.0 * pi * c.impulseAt / (c.length - 1))) : 1.0;
        EXPECT_NEAR (h[(size_t) c.impulseAt], weight, 1e-6);

        for (size_t i = 0; i < h.size(); ++i)
        {
            if ((int) i != c.impulseAt)
            {
                ASSERT_NEAR (h[i], 0.0f, 1e-6) << (c.linear ? "linear" : "minimum") << " tap " << i;
            }
        }
    }
}

TEST (EqBuild, FollowsTheToneCurveScaledByAmountAndLimitedToEighteenDecibels)
{
    // Flat to 1 kHz, then a rise in log frequency to +30 dB at 2 kHz and beyond.
    const std::vector<std::pair<double, double>> tone = { { 20, 0 }, { 1000, 0 }, { 2000, 30 }, { 20000, 30 } };
    // 1414 Hz lies halfway between 1 and 2 kHz in log frequency, so amount 100 gives half of 30,
    // 15 dB. The 30 dB plateau at 8 kHz is limited to 18. At amount 50 the plateau is 15, under
    // the limit. Negative amounts mirror the sign, and 200 Hz stays flat.
    const struct
    {
        bool linear;
        float amount;
        double at200, at1414, at8000;
    } cases[] = {
        { true, 100, 0, 15, 18 },   { false, 100, 0, 15, 18 },  { true, -100, 0, -15, -18 },
        { false, -100, 0, -15, -18 }, { true, 50, 0, 7.5, 15 }, { false, 50, 0, 7.5, 15 },
    };

    for (const auto& c : cases)
    {
        auto spec = monoRoom (decayingNoise (4800, 0, 48000.0, 0.05, 10));
        spec.tone = tone;
        EkkoraProcessor processor;
        setParameter (processor, "eqAmount", c.amount);
        setParameter (processor, "eqLinear", c.linear ? 1.0f : 0.0f);
        ASSERT_TRUE (load (processor, spec));
        processor.prepareToPlay (48000.0, 512);
        processor.rebuildEq();
        const auto h = channel (*takeRecord (processor.eqMailbox), 0);
        const auto label = juce::String (c.linear ? "linear " : "minimum ") + juce::String (c.amount);

        EXPECT_NEAR (responseDb (h, 200, 48000), c.at200, 0.2) << label;
        // The looser tolerance allows for the steep slope around 1414 Hz.
        EXPECT_NEAR (responseDb (h, 1414.2136, 48000), c.at1414, 0.3) << label;
        EXPECT_NEAR (responseDb (h, 8000, 48000), c.at8000, 0.2) << label;
        EXPECT_EQ (processor.view.tone, tone) << "the display shows the curve before the amount";
    }
}

TEST (EqBuild, FilterLengthAndLatencyFollowTheSessionRateAndPhase)
{
    // Linear-phase filters have 8192 taps at 44.1 and 48 kHz and 16384 at 96 kHz, with a latency
    // of half their length. Minimum-phase filters are twice as long with no latency.
    const struct
    {
        double rate;
        bool linear;
        int taps, latency;
    } cases[] = {
        { 96000, true, 16384, 8192 },  { 44100, true, 8192, 4096 }, { 48000, true, 8192, 4096 },
        { 96000, false, 32768, 0 },    { 44100, false, 16384, 0 },
    };

    for (const auto& c : cases)
    {
        EkkoraProcessor processor;
        setParameter (processor, "eqLinear", c.linear ? 1.0f : 0.0f);
        // Latency is expected with mode 2; switching to mode 0 and running the timer must drop it
        // to 0 for both phases.
        setParameter (processor, "mode", 2.0f);
        ASSERT_TRUE (load (processor, monoRoom (decayingNoise (4800, 0, 48000.0, 0.05, 11)), false));
        processor.prepareToPlay (c.rate, 512);
        EXPECT_EQ (processor.getLatencySamples(), c.latency) << c.rate;

        processor.rebuildEq();
        EXPECT_EQ (takeRecord (processor.eqMailbox)->buffer.getNumSamples(), c.taps) << c.rate;

        setParameter (processor, "mode", 0.0f);
        processor.timerCallback();
        EXPECT_EQ (processor.getLatencySamples(), 0) << c.rate;
    }
}

TEST (EqBuild, ThirdOctaveSmoothingMeasuresTheCurveInsteadOfUsingTheStoredOne)
{
    std::vector<std::pair<double, double>> stored;

    // 114 points in twelfth-octave steps from 20 Hz to about 13.7 kHz, with a sine pattern of up
    // to ±10 dB, unlike anything a measurement would give.
    for (int k = 0; k < 114; ++k)
        stored.push_back ({ 20.0 * std::pow (2.0, k / 12.0), std::sin (k * 0.3) * 10.0 });

    auto spec = monoRoom (decayingNoise (16000, 0, 32000.0, 0.4, 12), 32000);
    spec.tone = stored;
    EkkoraProcessor processor;
    ASSERT_TRUE (load (processor, spec));
    processor.prepareToPlay (48000.0, 512);

    ASSERT_EQ (processor.view.tone.size(), 114u);

    for (size_t k = 0; k < stored.size(); ++k)
    {
        EXPECT_NEAR (processor.view.tone[k].first, stored[k].first, 1e-6 * stored[k].first);
        // Without smoothing, the view shows the stored points unchanged.
        EXPECT_NEAR (processor.view.tone[k].second, stored[k].second, 1e-6);
    }

    setParameter (processor, "eqSmooth", 1.0f);
    const int before = processor.viewVersion;
    // With smoothing on, the timer measures the curve from the response itself; the change from
    // 114 points to 57 shows the stored list was not used.
    processor.timerCallback();
    EXPECT_EQ (processor.viewVersion, before + 1);
    EXPECT_EQ (processor.view.tone.size(), 57u) << "20 Hz to 14.4 kHz in sixth-octave steps";
}

TEST (TimerRebuilds, OnlyChangedShapingParametersRebuildTheirResponse)
{
    EkkoraProcessor processor;
    ASSERT_TRUE (load (processor, monoRoom (decayingNoise (4800, 0, 48000.0, 0.05, 13))));
    processor.prepareToPlay (48000.0, 512);

    // Straight after prepare nothing has changed, so this first timer call must post neither a
    // reverb nor an eq record.
    processor.timerCallback();
    EXPECT_EQ (processor.reverbMailbox.slot.load(), nullptr) << "nothing changed";
    EXPECT_EQ (processor.eqMailbox.slot.load(), nullptr) << "nothing changed";

    const struct
    {
        // Each case changes one parameter on the same processor. size and decay reshape the
        // reverb, the three eq parameters rebuild the filter, and tone, mix and room rebuild
        // neither; the room window is never rebuilt by the timer.
        const char* id;
        float value;
        bool reverb, eq;
    } cases[] = { { "size", 120, true, false },    { "decay", 60, true, false },  { "eqAmount", -40, false, true },
                  { "eqLinear", 1, false, true },  { "eqSmooth", 1, false, true }, { "tone", 50, false, false },
                  { "mix", 80, false, false },     { "room", 10, false, false } };

    for (const auto& c : cases)
    {
        setParameter (processor, c.id, c.value);
        processor.timerCallback();
        EXPECT_EQ (takeRecord (processor.reverbMailbox) != nullptr, c.reverb) << c.id;
        EXPECT_EQ (takeRecord (processor.eqMailbox) != nullptr, c.eq) << c.id;
        EXPECT_EQ (takeRecord (processor.roomMailbox), nullptr) << c.id;
    }
}
