/*
 * Tests ekkora::decorrelate, which passes a signal through unchanged until a point after its peak
 * and then crossfades into the signal run through four all-pass sections. An impulse's output is
 * compared sample by sample with a reference chain built by direct convolution. A decaying noise
 * must keep its head exactly and lose its likeness to itself later. Rates too low for the delays
 * must still give finite output of the input's length.
 */
#include "dsp/Decorrelate.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

namespace
{
// The four all-pass sections written out as their closed-form impulse responses
// (-g at 0, then (1 - g²)·g^(k-1) at every k-th multiple of the delay) and convolved directly.
std::vector<double> allPassChainImpulseResponse (double rate, size_t length)
{
    const double g = 0.55;
    std::vector<double> chain (length, 0.0);
    chain[0] = 1.0;

    for (double seconds : { 0.0041, 0.0067, 0.0093, 0.0131 })
    {
        const auto delay = (size_t) (seconds * rate);
        std::vector<double> section (length, 0.0);
        section[0] = -g;

        // Section k of the closed form: at 8000 Hz with a 32-sample delay, k = 2 puts (1 −
        // 0.3025)·0.55 ≈ 0.384 at sample 64.
        for (size_t k = 1; k * delay < length; ++k)
            section[k * delay] = (1.0 - g * g) * std::pow (g, (double) (k - 1));

        std::vector<double> next (length, 0.0);

        // Causal convolution truncated to length. For length 1200 this costs about 720 000
        // multiply-adds per section.
        for (size_t i = 0; i < length; ++i)
            for (size_t j = 0; j <= i; ++j)
                next[i] += chain[j] * section[i - j];

        // chain starts as a unit impulse, so after the loop it is the impulse response of all four
        // sections in series.
        chain = next;
    }

    return chain;
}

double correlation (const std::vector<double>& a, const std::vector<double>& b, size_t from)
{
    double ab = 0, aa = 0, bb = 0;

    for (size_t i = from; i < a.size(); ++i)
    {
        ab += a[i] * b[i];
        aa += a[i] * a[i];
        bb += b[i] * b[i];
    }

    // Normalised cross-correlation over [from, end): 1 for identical tails, near 0 for unrelated
    // ones.
    return ab / std::sqrt (aa * bb);
}
} // namespace

TEST (Decorrelate, ImpulseBecomesTheAllPassChainAfterACrossfadeThatStartsTwentyMillisecondsAfterThePeak)
{
    const double rate = 8000.0; // delays of 32, 53, 74 and 104 samples
    const size_t peak = 40, length = 1200;
    std::vector<double> x (length, 0.0);
    x[peak] = 1.0;

    const auto y = ekkora::decorrelate (x, rate);
    const auto chain = allPassChainImpulseResponse (rate, length);
    // At 8000 Hz, 160 samples is the 20 ms after the peak at 40, and the 40-sample crossfade lasts
    // 5 ms.
    const size_t fadeStart = peak + 160, fadeLength = 40;

    ASSERT_EQ (y.size(), x.size());

    for (size_t i = 0; i < fadeStart; ++i)
        ASSERT_EQ (y[i], x[i]) << i;

    for (size_t i = fadeStart; i < length; ++i)
    {
        // The weight rises linearly from 0 at fadeStart to 1 forty samples later, for example 0.5
        // at i = 220. The chain is shifted so that it starts at the peak.
        const double weight = std::min (1.0, (double) (i - fadeStart) / (double) fadeLength);
        ASSERT_NEAR (y[i], weight * chain[i - peak], 1e-12) << i;
    }
}

TEST (Decorrelate, NoiseTailKeepsItsDirectSoundAndLosesItsLikenessAfterTwentyFiveMilliseconds)
{
    const double rate = 32000.0;
    std::mt19937 random (7);
    std::normal_distribution<double> noise;
    std::vector<double> x (16000);

    for (size_t i = 0; i < x.size(); ++i)
        x[i] = noise (random) * std::exp (-(double) i / 4000.0);

    x[300] = 40.0;

    const auto y = ekkora::decorrelate (x, rate);
    // At 32000 Hz, 640 samples is 20 ms after the spike at 300, and a further 160 samples (5 ms)
    // finishes the crossfade. Likeness is therefore judged only from sample 1100 on.
    const size_t identicalUntil = 300 + 640, fadedFrom = identicalUntil + 160;

    ASSERT_EQ (y.size(), x.size());
    EXPECT_TRUE (std::equal (x.begin(), x.begin() + (long) identicalUntil, y.begin()));
    // Halfway into the crossfade the output must already differ from the input.
    EXPECT_NE (y[identicalUntil + 80], x[identicalUntil + 80]);
    EXPECT_LT (std::abs (correlation (x, y, fadedFrom)), 0.2);
}

TEST (Decorrelate, RatesTooLowForTheShortestDelayStillGiveAResultOfTheSameLength)
{
    // The shortest delay, 0.0041 s, is under one sample at each of these rates: 0.82 samples at
    // 200 Hz, and 0 after truncation at 1 Hz.
    for (double rate : { 200.0, 100.0, 1.0 })
    {
        std::vector<double> x (64, 0.0);
        x[3] = 1.0;
        x[20] = -0.5;
        const auto y = ekkora::decorrelate (x, rate);

        ASSERT_EQ (y.size(), x.size()) << rate;
        EXPECT_EQ (y[3], 1.0) << rate;

        for (double v : y)
            EXPECT_TRUE (std::isfinite (v)) << rate;
    }

    // An empty input gives an empty result.
    EXPECT_TRUE (ekkora::decorrelate ({}, 48000.0).empty());
}
