#include "SyntheticResponses.h"

#include "dsp/RoomAnalysis.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
using synthetic::sampleRate;

struct Impulse
{
    std::size_t sample;
    double amplitude;
};

std::vector<double> impulsesOverNoise (const std::vector<Impulse>& impulses, double noiseAmplitude)
{
    auto response = synthetic::whiteNoise (8000, 99);

    for (auto& sample : response)
        sample *= noiseAmplitude;

    for (const auto& impulse : impulses)
        response[impulse.sample] = impulse.amplitude;

    return response;
}

struct TapCase
{
    const char* name;
    std::vector<Impulse> impulses;
    std::vector<Impulse> expected; // amplitude here is the expected gain
};

class Taps : public ::testing::TestWithParam<TapCase>
{
};

TEST_P (Taps, PicksTheDirectSoundAndTheStrongestEarlyReflections)
{
    const auto& param = GetParam();
    const auto taps = ekkora::findTaps (impulsesOverNoise (param.impulses, 1e-4), sampleRate);
    ASSERT_EQ (taps.size(), param.expected.size());

    for (std::size_t i = 0; i < taps.size(); ++i)
    {
        SCOPED_TRACE (i);
        EXPECT_DOUBLE_EQ (taps[i].first, static_cast<double> (param.expected[i].sample) / sampleRate);
        EXPECT_NEAR (taps[i].second, param.expected[i].amplitude, 1e-12);
    }
}

INSTANTIATE_TEST_SUITE_P (
    Cases, Taps,
    ::testing::Values (
        // The strongest arrival is a reflection; the weakest of four reflections is left out.
        TapCase { "StrongReflection",
                  { { 100, 0.5 }, { 300, -0.8 }, { 700, 0.3 }, { 1500, 0.2 }, { 2000, 0.12 } },
                  { { 100, 0.625 }, { 300, 1.0 }, { 700, 0.375 }, { 1500, 0.25 } } },
        // Reflections more than 20 dB down do not count, and nothing after 100 ms does.
        TapCase { "QuietAndLate",
                  { { 64, 1.0 }, { 500, 0.4 }, { 900, 0.05 }, { 64 + 3300, 0.9 } },
                  { { 64, 1.0 }, { 500, 0.4 } } },
        // Only quiet reflections: the strongest of them stands in, so a delay always has a tap.
        TapCase { "OnlyQuiet", { { 64, 1.0 }, { 400, 0.03 }, { 800, 0.05 } }, { { 64, 1.0 }, { 800, 0.05 } } },
        // Two arrivals within a millisecond are one reflection, taken at its stronger sample.
        TapCase { "CloseArrivals",
                  { { 200, 1.0 }, { 1000, 0.5 }, { 1020, 0.6 }, { 1600, 0.4 } },
                  { { 200, 1.0 }, { 1020, 0.6 }, { 1600, 0.4 } } }),
    [] (const auto& info) { return std::string (info.param.name); });

TEST (Taps, SilenceHasNone)
{
    EXPECT_TRUE (ekkora::findTaps (std::vector<double> (1000, 0.0), sampleRate).empty());
    EXPECT_TRUE (ekkora::findTaps ({}, sampleRate).empty());
}

} // namespace
