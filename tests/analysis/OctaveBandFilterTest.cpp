/*
 * Checks the octave-band filter against its closed-form magnitude. A unit impulse goes through
 * each band's filter at 32 kHz, the gain at chosen frequencies is taken by a direct DFT sum over
 * the output, and the result is compared with the sixth-order Butterworth curve, then with the
 * centre and half-power edges, and finally the band table itself is checked.
 */
#include "dsp/RoomAnalysis.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <vector>

namespace
{
constexpr double pi = 3.14159265358979323846;
constexpr double sampleRate = 32000.0;

// |H| in dB of a filter's impulse response at one frequency, by a direct DFT sum.
double measuredGainDb (const std::vector<double>& impulseResponse, double hz)
{
    // Starts at zero; each sample adds its phasor at the tested frequency.
    std::complex<double> sum;

    for (std::size_t n = 0; n < impulseResponse.size(); ++n)
        sum += impulseResponse[n] * std::polar (1.0, -2.0 * pi * hz * static_cast<double> (n) / sampleRate);

    return 20.0 * std::log10 (std::abs (sum));
}

// The sixth-order Butterworth band-pass in closed form: |H|² = 1 / (1 + Ω⁶), with Ω the low-pass
// prototype frequency of the prewarped analog frequency between the base-ten octave edges.
double butterworthGainDb (double centreHz, double hz)
{
    const auto warp = [] (double f) { return 2.0 * sampleRate * std::tan (pi * f / sampleRate); };
    const double halfOctave = std::pow (10.0, 0.15);
    const double w1 = warp (centreHz / halfOctave), w2 = warp (centreHz * halfOctave), w = warp (hz);
    // Ω is 0 at the geometric centre √(w1·w2) and ±1 at w1 and w2, where |H|² = 1/2, giving −3.01
    // dB.
    const double omega = (w * w - w1 * w2) / ((w2 - w1) * w);
    return -10.0 * std::log10 (1.0 + std::pow (omega, 6.0));
}

TEST (OctaveBandFilter, FollowsTheButterworthMagnitudeInEveryBand)
{
    // 2^17 = 131072 samples, about 4.1 s at 32 kHz, is the length the filter rings for before the
    // DFT sum is cut off.
    std::vector<double> impulse (1 << 17, 0.0);
    impulse[0] = 1.0;
    const double halfOctave = std::pow (10.0, 0.15);

    for (const auto& [label, centre] : ekkora::octaveBands())
    {
        const auto response = ekkora::octaveBandFilter (impulse, sampleRate, centre);

        for (double ratio : { 0.25, 0.5, 1.0 / halfOctave, 0.9, 1.0, 1.1, halfOctave, 2.0, 4.0 })
        {
            const double hz = centre * ratio;

            // Ratios at or above 15680 Hz are skipped: for the 8k band, ×2 gives 15887 Hz and ×4
            // gives 31773 Hz, while ×10^0.15 gives 11220 Hz and is kept.
            if (hz >= 0.49 * sampleRate)
                continue;

            SCOPED_TRACE (label + " band at " + std::to_string (hz) + " Hz");
            EXPECT_NEAR (measuredGainDb (response, hz), butterworthGainDb (centre, hz), 0.02);
        }
    }
}

TEST (OctaveBandFilter, PassesTheCentreAndHalvesThePowerAtTheEdges)
{
    std::vector<double> impulse (1 << 17, 0.0);
    impulse[0] = 1.0;
    const double halfOctave = std::pow (10.0, 0.15);

    for (const auto& [label, centre] : ekkora::octaveBands())
    {
        SCOPED_TRACE (label);
        const auto response = ekkora::octaveBandFilter (impulse, sampleRate, centre);
        EXPECT_NEAR (measuredGainDb (response, centre), 0.0, 0.1);
        // For the 1k band the edges sit near 707.9 and 1412.5 Hz.
        EXPECT_NEAR (measuredGainDb (response, centre / halfOctave), -3.01, 0.02);
        EXPECT_NEAR (measuredGainDb (response, centre * halfOctave), -3.01, 0.02);
        EXPECT_LT (measuredGainDb (response, centre / 4.0), -30.0);
    }
}

TEST (OctaveBandFilter, NamesTheEightBandsWithBaseTenCentres)
{
    const auto bands = ekkora::octaveBands();
    const char* labels[] = { "63", "125", "250", "500", "1k", "2k", "4k", "8k" };
    // The centres are 1000·10^(0.3k); for k = 1 that is 1995.26.
    const double centres[] = { 63.0957, 125.893, 251.189, 501.187, 1000.0, 1995.26, 3981.07, 7943.28 };
    ASSERT_EQ (bands.size(), 8u);

    for (std::size_t i = 0; i < bands.size(); ++i)
    {
        EXPECT_EQ (bands[i].first, labels[i]);
        EXPECT_NEAR (bands[i].second, centres[i], 1e-5 * centres[i]);
    }
}

} // namespace
