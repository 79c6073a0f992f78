#include "SweepRecordings.h"

#include "dsp/ResponseTrim.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace
{
constexpr double rate = 48000.0;

// Noise decaying 60 dB in rt60 seconds from the first sample, over steady noise inrDb below its start:
// the decay meets the noise at rt60 · inrDb / 60 seconds.
std::vector<double> decayOverNoise (double rt60, double inrDb, double seconds)
{
    sweeprecording::Random random (5);
    std::vector<double> response (static_cast<std::size_t> (seconds * rate));
    const double noise = std::pow (10.0, -inrDb / 20.0);

    for (std::size_t n = 0; n < response.size(); ++n)
    {
        const double t = static_cast<double> (n) / rate;
        response[n] = (2.0 * random.next() - 1.0) * std::pow (10.0, -3.0 * t / rt60) + noise * (2.0 * random.next() - 1.0);
    }

    return response;
}
} // namespace

TEST (ResponseTrim, CutsWhereTheDecayMeetsTheNoise)
{
    struct Case
    {
        double rt60, inrDb;
    };

    for (const auto& c : { Case { 0.5, 50.0 }, Case { 1.0, 60.0 }, Case { 2.0, 40.0 } })
    {
        SCOPED_TRACE (c.rt60);
        const auto response = decayOverNoise (c.rt60, c.inrDb, 3.0 * c.rt60 + 1.0);
        const double expected = c.rt60 * c.inrDb / 60.0;
        const auto cut = ekkora::noiseFloorCut (response, rate);
        EXPECT_NEAR (static_cast<double> (cut) / rate, expected, 0.1 * expected);

        const auto trimmed = ekkora::trimAtNoiseFloor (response, rate);
        ASSERT_EQ (trimmed.size(), cut);
        EXPECT_EQ (trimmed.back(), 0.0);
        // Untouched before the fade of at most 10 ms.
        const auto untouched = cut - static_cast<std::size_t> (0.010 * rate);
        EXPECT_TRUE (std::equal (trimmed.begin(), trimmed.begin() + static_cast<std::ptrdiff_t> (untouched), response.begin()));
    }
}

// Made, not recorded: the decay ends in digital silence, so there is no noise to cut at.
TEST (ResponseTrim, KeepsAResponseWithoutNoiseWholeAndFadesItsEnd)
{
    std::vector<double> response (24000, 0.0);

    for (std::size_t n = 0; n < 20000; ++n)
        response[n] = std::pow (10.0, -3.0 * static_cast<double> (n) / (0.3 * rate)) * (n % 2 == 0 ? 1.0 : -1.0);

    EXPECT_EQ (ekkora::noiseFloorCut (response, rate), response.size());
    const auto trimmed = ekkora::trimAtNoiseFloor (response, rate);
    ASSERT_EQ (trimmed.size(), response.size());
    EXPECT_EQ (trimmed.back(), 0.0);
    EXPECT_EQ (trimmed[1000], response[1000]);
}

TEST (ResponseTrim, FadesAShortCutOverItsLastTenth)
{
    const std::vector<double> response (1000, 1.0);
    const auto cut = ekkora::cutWithFade (response, 200, rate);
    ASSERT_EQ (cut.size(), 200u);
    EXPECT_EQ (cut[179], 1.0);
    EXPECT_EQ (cut[199], 0.0);
    EXPECT_NEAR (cut[190], 0.5, 0.1);
    EXPECT_EQ (ekkora::cutWithFade (response, 5000, rate).size(), response.size());
}
