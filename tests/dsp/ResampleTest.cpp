/*
 * Checks ekkora::resample for properties rather than against a reference sum. A cosine below the
 * new Nyquist must come out as the same cosine at positions i × step, while one above it must
 * nearly vanish. Step 1 must return the input, and the output length must be floor((n − 1) / step)
 * + 1. An impulse must reach exactly the outputs within the kernel's half-width, and invalid steps
 * or empty input must give nothing. The sine tests skip outputs within the half-width plus one of
 * either end, where the kernel would reach past the input.
 */
#include "DftOracle.h"

#include "dsp/Resample.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace
{
// With zero cycles per sample this is the constant cos(phase), which the DC cases use.
std::vector<double> cosine (std::size_t length, double cyclesPerSample, double phase)
{
    std::vector<double> x (length);

    for (std::size_t t = 0; t < length; ++t)
        x[t] = std::cos (2.0 * oracle::pi * cyclesPerSample * static_cast<double> (t) + phase);

    return x;
}

// The kernel reaches 32 input samples when the rate rises and 32 × step when it falls.
double expectedHalfWidth (double step)
{
    return step > 1.0 ? 32.0 * step : 32.0;
}

struct SineCase
{
    const char* name;
    double step;
    double cyclesPerInputSample;
};

void PrintTo (const SineCase& c, std::ostream* os)
{
    *os << c.name;
}

constexpr double phase = 0.3;
constexpr std::size_t inputLength = 3000;
} // namespace

class ResampleSine : public ::testing::TestWithParam<SineCase>
{
};

// Away from the edges, where the kernel sees only real input, a band-limited cosine must come out
// as the same cosine read at the new positions.
TEST_P (ResampleSine, MatchesTheAnalyticSignalAtTheNewPositions)
{
    const auto& c = GetParam();
    const auto y = ekkora::resample (cosine (inputLength, c.cyclesPerInputSample, phase), c.step);
    // For step 2 the margin is 65, so positions 66 to 2934 are checked: 1435 outputs.
    const double margin = expectedHalfWidth (c.step) + 1.0;
    double worst = 0.0;
    std::size_t checked = 0;

    for (std::size_t i = 0; i < y.size(); ++i)
    {
        const double p = static_cast<double> (i) * c.step;

        if (p < margin || p > static_cast<double> (inputLength - 1) - margin)
            continue;

        const double expected = std::cos (2.0 * oracle::pi * c.cyclesPerInputSample * p + phase);
        worst = std::max (worst, std::abs (y[i] - expected));
        ++checked;
    }

    // Guards against the margin or a short output leaving too few positions for the error bound to
    // mean anything.
    EXPECT_GT (checked, 500u);
    EXPECT_LT (worst, 3e-4) << "worst error " << worst;
}

INSTANTIATE_TEST_SUITE_P (
    RatesUpAndDown,
    ResampleSine,
    ::testing::Values (SineCase { "up_half_dc", 0.5, 0.0 },
                       SineCase { "up_half", 0.5, 0.1 },
                       SineCase { "up_half_near_nyquist", 0.5, 0.4 },
                       SineCase { "up_two_thirds", 2.0 / 3.0, 0.23 },
                       SineCase { "up_32k_to_48k", 32000.0 / 48000.0, 0.3 },
                       SineCase { "down_half_dc", 2.0, 0.0 },
                       SineCase { "down_half", 2.0, 0.1 },
                       SineCase { "down_48k_to_32k", 48000.0 / 32000.0, 0.2 },
                       SineCase { "down_44k1_to_32k", 44100.0 / 32000.0, 0.25 },
                       SineCase { "down_44k1_to_32k_low", 44100.0 / 32000.0, 0.02 }),
    [] (const auto& testCase) { return std::string (testCase.param.name); });

TEST (Resample, StronglyAttenuatesContentAboveTheNewNyquist)
{
    // Each cosine lies above the new Nyquist, which is 0.5 / step in cycles per input sample. That
    // is 0.25 for 2 to 1, about 0.333 for 48k to 32k, and about 0.363 for 44.1k to 32k.
    const SineCase aliasing[] = {
        { "2 to 1", 2.0, 0.4 },
        { "48k to 32k", 48000.0 / 32000.0, 0.45 },
        { "44.1k to 32k", 44100.0 / 32000.0, 0.42 },
    };

    for (const auto& c : aliasing)
    {
        const auto y = ekkora::resample (cosine (inputLength, c.cyclesPerInputSample, phase), c.step);
        const double margin = expectedHalfWidth (c.step) + 1.0;
        double peak = 0.0;

        for (std::size_t i = 0; i < y.size(); ++i)
        {
            const double p = static_cast<double> (i) * c.step;

            if (p >= margin && p <= static_cast<double> (inputLength - 1) - margin)
                peak = std::max (peak, std::abs (y[i]));
        }

        // 1e-3 is 60 dB below the unit-amplitude input.
        EXPECT_LT (peak, 1e-3) << c.name << ": peak " << peak;
    }
}

TEST (Resample, StepOneReturnsTheInput)
{
    const auto x = oracle::randomSignal (500, 11);
    const auto y = ekkora::resample (x, 1.0);

    ASSERT_EQ (y.size(), x.size());

    for (std::size_t i = 0; i < x.size(); ++i)
        EXPECT_NEAR (y[i], x[i], 1e-12) << "sample " << i;
}

TEST (Resample, OutputLengthIsFloorOfLastPositionOverStepPlusOne)
{
    struct Case
    {
        std::size_t inputLength;
        double step;
        std::size_t expected;
    };
    // Worked cases: 3 / 100 samples at step 3 gives floor(99 / 3) + 1 = 34, and 2 samples at step
    // 0.3 gives floor(3.33) + 1 = 4. A huge step leaves only position 0.
    const Case cases[] = {
        { 100, 0.5, 199 }, { 100, 2.0, 50 }, { 100, 1.0, 100 }, { 100, 3.0, 34 }, { 100, 99.0, 2 },
        { 100, 100.0, 1 }, { 1, 0.5, 1 },    { 1, 7.0, 1 },     { 2, 0.3, 4 },    { 100, 1e300, 1 },
    };

    for (const auto& c : cases)
        EXPECT_EQ (ekkora::resample (std::vector<double> (c.inputLength, 1.0), c.step).size(), c.expected)
            << c.inputLength << " samples, step " << c.step;
}

// An impulse shows the kernel's reach: an output hears it exactly when it lies less than H input
// samples away. (The kernel's zero crossings never come out as exact zeros in floating point.)
TEST (Resample, KernelHalfWidthIs32InputSamplesOr32TimesTheStep)
{
    constexpr std::size_t length = 600;
    // With the widest reach, 128 samples at step 4, the impulse's neighbourhood 173 to 429 stays
    // inside the input, so the edges never cut the reach short.
    constexpr std::size_t impulseAt = 301;

    for (const double step : { 0.5, 2.0 / 3.0, 2.0, 4.0 })
    {
        std::vector<double> x (length, 0.0);
        x[impulseAt] = 1.0;
        const auto y = ekkora::resample (x, step);
        const double halfWidth = expectedHalfWidth (step);

        for (std::size_t i = 0; i < y.size(); ++i)
        {
            const double distance = std::abs (static_cast<double> (i) * step - static_cast<double> (impulseAt));
            // For step 4 (half-width 128) only outputs 44 to 107 may be nonzero, since 4 × 43 =
            // 172 lies exactly 129 away.
            EXPECT_EQ (y[i] != 0.0, distance < halfWidth) << "step " << step << ", output " << i << " lies " << distance << " away";
        }
    }
}

TEST (Resample, InvalidStepOrEmptyInputGivesNothing)
{
    const std::vector<double> x (100, 1.0);

    // Zero of either sign, negatives, NaN and both infinities must all be rejected.
    for (const double step : { 0.0, -0.0, -1.0, std::numeric_limits<double>::quiet_NaN(),
                               std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity() })
        EXPECT_TRUE (ekkora::resample (x, step).empty()) << "step " << step;

    // Empty input must give nothing both at step 1 and when upsampling.
    EXPECT_TRUE (ekkora::resample ({}, 1.0).empty());
    EXPECT_TRUE (ekkora::resample ({}, 0.5).empty());
}
