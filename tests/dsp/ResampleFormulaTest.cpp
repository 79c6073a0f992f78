/*
 * Checks ekkora::resample against a term-by-term evaluation of its windowed-sinc sum.
 * plainWindowedSinc places output i at input position p = i × step and adds every input sample j
 * less than h away, weighted by c·sinc(c·(p − j)) and a raised-cosine window. The parameterised
 * test runs both on the same seeded noise and requires agreement within 1e-12 of the output's
 * peak. The steps cover upsampling, downsampling, unity, ratios a hair off simple fractions, and
 * five-sample inputs.
 */
#include "DftOracle.h"

#include "dsp/Resample.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace
{
// The resampler's defining sum, evaluated term by term with a sine and a cosine per tap.
std::vector<double> plainWindowedSinc (const std::vector<double>& x, double step)
{
    const double n = static_cast<double> (x.size());
    // The cutoff relative to the input rate: 1 when the rate rises or stays, 1/step when it falls.
    // For example step 2 gives c = 0.5, halving the sinc's bandwidth to the new Nyquist.
    const double c = std::min (1.0 / step, 1.0);
    // Half-width in input samples, so the kernel always spans 32 of its own zero-crossing
    // intervals: step 0.5 gives 32, step 1.5 gives 48, step 7.3 gives 234.
    const double h = std::ceil (32.0 / c);
    // Positions run from 0 up to the last input sample. For example 5 samples at step 1.5 give
    // floor(4 / 1.5) + 1 = 3 outputs, at positions 0, 1.5 and 3.
    const auto count = static_cast<std::size_t> (std::floor ((n - 1.0) / step) + 1.0);
    std::vector<double> y (count, 0.0);

    for (std::size_t i = 0; i < count; ++i)
    {
        const double p = static_cast<double> (i) * step;
        const double g = std::floor (p);

        // Covers every integer within h of p. The test below then drops taps outside the input and
        // taps exactly h away, where the window is zero anyway.
        for (double j = g - h + 1.0; j <= g + h; j += 1.0)
        {
            if (j < 0.0 || j >= n || std::abs (p - j) >= h)
                continue;

            const double u = c * (p - j);
            // sinc's limit at u = 0 is 1; the threshold avoids dividing 0 by 0 when p lands on an
            // input sample.
            const double s = std::abs (u) < 1e-12 ? 1.0 : std::sin (oracle::pi * u) / (oracle::pi * u);
            // Hann window of half-width h: 1 at p = j, falling to 0 at distance h.
            const double w = 0.5 * (1.0 + std::cos (oracle::pi * (p - j) / h));
            // The extra factor c keeps the gain at DC near 1 when the cutoff is lowered.
            y[i] += x[static_cast<std::size_t> (j)] * c * s * w;
        }
    }

    return y;
}

struct StepCase
{
    const char* name;
    double step;
    std::size_t inputLength;
};

// Lets the test framework print a case by its name.
void PrintTo (const StepCase& c, std::ostream* os)
{
    *os << c.name;
}
} // namespace

class ResampleAgainstFormula : public ::testing::TestWithParam<StepCase>
{
};

// White noise excites every kernel value at every phase; a long input lets the floating-point
// positions i × step drift away from the exact ratio, which any shortcut must still follow.
TEST_P (ResampleAgainstFormula, AgreesWithThePlainSumTo1e12OfTheSignalLevel)
{
    const auto& c = GetParam();
    const auto x = oracle::randomSignal (c.inputLength, 29);
    const auto expected = plainWindowedSinc (x, c.step);
    const auto actual = ekkora::resample (x, c.step);

    ASSERT_EQ (actual.size(), expected.size());

    double level = 0.0, worst = 0.0;
    std::size_t worstAt = 0;

    for (std::size_t i = 0; i < expected.size(); ++i)
    {
        level = std::max (level, std::abs (expected[i]));

        if (std::abs (actual[i] - expected[i]) > worst)
        {
            worst = std::abs (actual[i] - expected[i]);
            worstAt = i;
        }
    }

    // Keeps the relative bound from passing trivially on a near-silent output.
    ASSERT_GT (level, 0.1);
    EXPECT_LE (worst, 1e-12 * level) << "worst difference " << worst << " at output " << worstAt << " of " << expected.size();
}

// Near-ratio steps drift slowly from the exact fraction. For example, 2/3 + 1e-11 over about 45000
// outputs moves the last position about 4.5e-7 input samples from where exactly 2/3 would put it.
INSTANTIATE_TEST_SUITE_P (
    UpAndDown,
    ResampleAgainstFormula,
    ::testing::Values (StepCase { "up_32k_to_48k", 32000.0 / 48000.0, 64000 },
                       StepCase { "up_size_150_percent", 1.0 / 1.5, 20000 },
                       StepCase { "up_size_137_percent", 1.0 / 1.37, 20000 },
                       StepCase { "up_44k1_to_48k", 44100.0 / 48000.0, 20000 },
                       StepCase { "up_double", 0.5, 20000 },
                       StepCase { "up_irrational", 1.0 / std::sqrt (2.0), 20000 },
                       StepCase { "up_float_size_123_4_percent", 1.0 / static_cast<double> (123.4f / 100.0f), 20000 },
                       StepCase { "up_a_hair_below_unity", 1.0 - 1e-9, 20000 },
                       StepCase { "up_almost_two_thirds", 2.0 / 3.0 + 1e-13, 30000 },
                       StepCase { "up_barely_off_two_thirds", 2.0 / 3.0 + 1e-11, 30000 },
                       StepCase { "down_48k_to_32k", 1.5, 30000 },
                       StepCase { "down_48k_to_44k1", 48000.0 / 44100.0, 20000 },
                       StepCase { "down_half", 2.0, 30000 },
                       StepCase { "down_irrational", std::sqrt (2.0), 20000 },
                       StepCase { "down_far", 7.3, 20000 },
                       StepCase { "unity", 1.0, 5000 },
                       StepCase { "tiny_input_up", 2.0 / 3.0, 5 },
                       StepCase { "tiny_input_down", 1.5, 5 }),
    [] (const auto& testCase) { return std::string (testCase.param.name); });
