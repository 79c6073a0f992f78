/*
 * Checks ekkora::dbPow against a table of powers and their expected 10·log10 levels. Every power
 * at or below 1e-30 must land on the -300 dB floor, including zero, minus zero, negatives, NaN and
 * minus infinity.
 */
#include "dsp/Decibels.h"

#include <gtest/gtest.h>

#include <limits>
#include <utility>

TEST (DbPow, ConvertsPowerToDecibelsWithAFloorAtMinus300)
{
    constexpr auto nan = std::numeric_limits<double>::quiet_NaN();
    constexpr auto inf = std::numeric_limits<double>::infinity();
    // log10(2) = 0.30102999566…
    const std::pair<double, double> cases[] = {
        { 1.0, 0.0 },        { 100.0, 20.0 },      { 10.0, 10.0 },      { 0.5, -3.0102999566398 },
        { 1e-6, -60.0 },     { 2e-30, -296.9897000433602 },             { 1e-30, -300.0 },
        { 5e-31, -300.0 },   { 0.0, -300.0 },      { -0.0, -300.0 },    { -1.0, -300.0 },
        { nan, -300.0 },     { -inf, -300.0 },
    };

    for (const auto& [power, expected] : cases)
        EXPECT_NEAR (ekkora::dbPow (power), expected, 1e-9) << "power " << power;

    // Positive infinity is not floored and must come back as infinity; EXPECT_NEAR would fail on
    // it, since inf − inf is NaN.
    EXPECT_EQ (ekkora::dbPow (inf), inf);
}
