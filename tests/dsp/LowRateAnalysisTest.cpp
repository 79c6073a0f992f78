#include "dsp/RoomAnalysis.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace
{
// Noise decaying 60 dB in rt60 seconds, over noise 70 dB down (xorshift, fixed seed).
std::vector<double> decay (double rate, double rt60, double seconds)
{
    std::vector<double> x (static_cast<std::size_t> (rate * seconds));
    std::uint64_t state = 99;

    for (std::size_t n = 0; n < x.size(); ++n)
    {
        state ^= state >> 12;
        state ^= state << 25;
        state ^= state >> 27;
        const double white = static_cast<double> ((state * 0x2545F4914F6CDD1Dull) >> 11) / 4503599627370496.0 - 1.0;
        x[n] = white * (std::pow (10.0, -3.0 * static_cast<double> (n) / (rt60 * rate)) + 3e-4);
    }

    return x;
}

bool allFinite (const ekkora::BandAnalysis& b)
{
    for (double v : { b.inrDb, b.edt, b.t20, b.t30, b.c50, b.c80, b.d50, b.levelDb })
        if (! std::isfinite (v))
            return false;

    return true;
}
} // namespace

// A response at a rate too low for the upper octave bands (any rate the readers take, from 8 kHz):
// those bands measure what the audio holds below its Nyquist frequency, or nothing, and the analysis
// stays finite instead of running an unstable filter.
TEST (LowRateAnalysis, BandsBeyondTheNyquistFrequencyAreCutOrSilentAndStayFinite)
{
    for (const double rate : { 8000.0, 11025.0, 16000.0, 22050.0 })
    {
        SCOPED_TRACE (rate);
        const auto analysis = ekkora::analyseRoom (decay (rate, 0.5, 1.5), rate, "file");
        ASSERT_EQ (analysis.bands.size(), 8u);

        for (const auto& band : analysis.bands)
        {
            SCOPED_TRACE (band.band);
            EXPECT_TRUE (allFinite (band));

            // Wholly beyond 0.45 × rate: silent, so no decay and no level.
            if (band.centreHz / std::pow (10.0, 0.15) >= 0.45 * rate)
            {
                EXPECT_EQ (band.t30, 0.0);
                EXPECT_LE (band.levelDb, -200.0);
            }
        }

        // One noise decay scatters by a few percent; the mid bands are whole at every one of these rates.
        EXPECT_NEAR (analysis.rt60Mid, 0.5, 0.1 * 0.5);
    }
}

TEST (LowRateAnalysis, TheUpperEdgeStopsBelowTheNyquistFrequency)
{
    const double rate = 22050.0;
    // A sine at 10.5 kHz lies inside the 8 kHz band's nominal edges but above 0.45 × rate.
    std::vector<double> x (22050);

    for (std::size_t n = 0; n < x.size(); ++n)
        x[n] = std::sin (2.0 * 3.14159265358979323846 * 10500.0 * static_cast<double> (n) / rate);

    const auto y = ekkora::octaveBandFilter (x, rate, 1000.0 * std::pow (10.0, 0.9));
    double in = 0.0, out = 0.0;

    for (std::size_t n = x.size() / 2; n < x.size(); ++n)
    {
        in += x[n] * x[n];
        out += y[n] * y[n];
    }

    EXPECT_TRUE (std::isfinite (out));
    EXPECT_LT (out, 0.5 * in);
}
