/*
 * Checks that peakIndex returns the index of the largest absolute value, takes the first of equal
 * magnitudes (-0.9 before 0.9), gives 0 for empty or all-zero input, and also accepts floats.
 */
#include "dsp/Peak.h"

#include <gtest/gtest.h>

#include <vector>

TEST (PeakIndex, LargestMagnitudeWinsAndTheFirstOfEqualPeaks)
{
    const struct
    {
        std::vector<double> samples;
        std::size_t peak;
    } cases[] = {
        { { 0.1, -0.9, 0.5, 0.9 }, 1 }, { { 0.0, 0.0 }, 0 }, { {}, 0 }, { { 0.2, 0.3, -0.7 }, 2 },
    };

    for (const auto& c : cases)
        EXPECT_EQ (ekkora::peakIndex (c.samples.data(), c.samples.size()), c.peak);

    const float floats[] = { 0.0f, -1.0f, 1.0f };
    EXPECT_EQ (ekkora::peakIndex (floats, 3), 1u);
}
