/*
 * Builds a response with a known direct sound, reflection and decay, and checks that analyseRoom
 * labels all eight bands, averages the mid T30 and finds both arrivals as taps.
 */
#include "SyntheticResponses.h"

#include "dsp/RoomAnalysis.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
using synthetic::sampleRate;

TEST (RoomAnalysis, DescribesAWholeResponse)
{
    // A direct sound 2 ms in, one reflection 12 ms later, then a 0.8 s diffuse decay.
    auto response = synthetic::decayOverNoise (0.8, 60.0, 1.2, 31);

    // Scaling the decay by 0.1 keeps the direct sound and reflection above it.
    for (auto& sample : response)
        sample *= 0.1;

    // At 32 kHz, sample 64 is 2 ms, and 64 + 384 = 448 is 14 ms, which is what taps[1] expects.
    response[64] = 1.0;
    response[64 + 384] = 0.7;

    const auto analysis = ekkora::analyseRoom (response, sampleRate, "sweep");
    const char* labels[] = { "63", "125", "250", "500", "1k", "2k", "4k", "8k" };
    ASSERT_EQ (analysis.bands.size(), 8u);

    for (std::size_t i = 0; i < analysis.bands.size(); ++i)
    {
        EXPECT_EQ (analysis.bands[i].band, labels[i]);
        EXPECT_EQ (analysis.bands[i].source, "sweep");
    }

    // Indices 3 and 4 are the 500 and 1k bands.
    EXPECT_DOUBLE_EQ (analysis.rt60Mid, 0.5 * (analysis.bands[3].t30 + analysis.bands[4].t30));
    EXPECT_NEAR (analysis.rt60Mid, 0.8, 0.04);
    EXPECT_EQ (analysis.tone.size(), 114u);

    ASSERT_GE (analysis.taps.size(), 2u);
    EXPECT_DOUBLE_EQ (analysis.taps[0].first, 64.0 / sampleRate);
    EXPECT_DOUBLE_EQ (analysis.taps[0].second, 1.0);
    EXPECT_DOUBLE_EQ (analysis.taps[1].first, 448.0 / sampleRate);
    EXPECT_NEAR (analysis.taps[1].second, 0.7, 0.1);
}

} // namespace
