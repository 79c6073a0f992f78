#include "SyntheticResponses.h"

#include "dsp/RoomAnalysis.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace
{
using synthetic::sampleRate;

// A sine at the band's centre with an exponential envelope: its band energy decays smoothly, so
// EDT, T20 and T30 all equal the envelope's RT60 within the band filter's own ringing.
std::vector<double> decayingSine (double hz, double rt60, double seconds)
{
    std::vector<double> response (static_cast<std::size_t> (seconds * sampleRate));
    const double perSample = std::pow (10.0, -3.0 / (rt60 * sampleRate));
    double envelope = 1.0;

    for (std::size_t n = 0; n < response.size(); ++n)
    {
        response[n] = envelope * std::sin (2.0 * 3.14159265358979323846 * hz * static_cast<double> (n) / sampleRate);
        envelope *= perSample;
    }

    return response;
}

TEST (ExponentialDecay, DecayingSineMeasuresItsRt60InEveryBand)
{
    for (double rt60 : { 0.4, 1.0, 2.5 })
    {
        for (const auto& [label, centre] : ekkora::octaveBands())
        {
            SCOPED_TRACE (label + " band, RT60 " + std::to_string (rt60));
            const auto band = ekkora::analyseBand (ekkora::octaveBandFilter (decayingSine (centre, rt60, 1.2 * rt60), sampleRate, centre),
                                                   sampleRate);
            EXPECT_NEAR (band.t30, rt60, 0.01 * rt60);
            EXPECT_NEAR (band.t20, rt60, 0.01 * rt60);
            EXPECT_NEAR (band.edt, rt60, 0.04 * rt60);
        }
    }
}

struct BandMeans
{
    double edt = 0.0, t20 = 0.0, t30 = 0.0, inrDb = 0.0;
};

// A single noise decay scatters by several percent in a narrow band (fewer independent samples
// the lower the band); the mean over a few seeds is what the closed form predicts.
BandMeans meanOverSeeds (double rt60, double inrDb, double seconds, double centre)
{
    constexpr int seeds = 12;
    BandMeans means;

    for (int seed = 1; seed <= seeds; ++seed)
    {
        const auto response = synthetic::decayOverNoise (rt60, inrDb, seconds, static_cast<std::uint64_t> (seed));
        const auto band = ekkora::analyseBand (ekkora::octaveBandFilter (response, sampleRate, centre), sampleRate);
        means.edt += band.edt / seeds;
        means.t20 += band.t20 / seeds;
        means.t30 += band.t30 / seeds;
        means.inrDb += band.inrDb / seeds;
    }

    return means;
}

TEST (ExponentialDecay, DecayingNoiseMeasuresItsRt60OnAverage)
{
    for (double rt60 : { 0.5, 1.5 })
    {
        for (const auto& [label, centre] : ekkora::octaveBands())
        {
            if (centre < 250.0)
                continue;

            SCOPED_TRACE (label + " band, RT60 " + std::to_string (rt60));
            const auto means = meanOverSeeds (rt60, 90.0, 1.6 * rt60 + 0.3, centre);
            EXPECT_NEAR (means.t30, rt60, 0.04 * rt60);
            EXPECT_NEAR (means.t20, rt60, 0.04 * rt60);
            EXPECT_NEAR (means.edt, rt60, 0.10 * rt60);
        }
    }
}

struct NoiseCase
{
    double inrDb;
    double rt60;
};

class DecayOverNoise : public ::testing::TestWithParam<NoiseCase>
{
};

TEST_P (DecayOverNoise, FindsTheNoiseLevelAndKeepsTheDecayTime)
{
    const auto [inrDb, rt60] = GetParam();

    for (double centre : { 1000.0, 4000.0 })
    {
        SCOPED_TRACE (std::to_string (centre) + " Hz");
        const auto means = meanOverSeeds (rt60, inrDb, 2.5, centre);
        EXPECT_NEAR (means.inrDb, inrDb, 0.5);
        EXPECT_NEAR (means.t20, rt60, 0.03 * rt60);
        EXPECT_NEAR (means.t30, rt60, 0.04 * rt60);

        const auto one = ekkora::analyseBand (ekkora::octaveBandFilter (synthetic::decayOverNoise (rt60, inrDb, 2.5, 1), sampleRate, centre),
                                              sampleRate);
        EXPECT_NEAR (one.inrDb, inrDb, 2.0);
        EXPECT_EQ (one.status, inrDb >= 45.0 ? "measured" : "extended");
    }
}

INSTANTIATE_TEST_SUITE_P (Inr, DecayOverNoise,
                          ::testing::Values (NoiseCase { 35.0, 0.6 }, NoiseCase { 55.0, 1.0 }, NoiseCase { 65.0, 0.4 }));

// The fault the noise handling guards against: integrating the noise along with the decay bends
// the Schroeder curve and lengthens T30 far beyond the true value. A decaying sine keeps the decay
// itself free of scatter, so only the noise handling shows.
TEST (NoiseFloor, CuttingAtTheCrossPointIsWhatKeepsT30Right)
{
    const double rt60 = 0.5;
    auto response = decayingSine (1000.0, rt60, 2.0);
    const auto noise = synthetic::whiteNoise (response.size(), 3);

    for (std::size_t i = 0; i < response.size(); ++i)
        response[i] += 0.05 * noise[i];

    const auto band = ekkora::octaveBandFilter (response, sampleRate, 1000.0);
    std::vector<double> energy (band.size());

    for (std::size_t i = 0; i < band.size(); ++i)
        energy[i] = band[i] * band[i];

    const auto onset = ekkora::findOnset (energy);
    const auto floor = ekkora::findNoiseFloor (energy, onset, sampleRate);
    EXPECT_NEAR (floor.slopeDbPerSecond, -60.0 / rt60, 6.0);
    EXPECT_LT (floor.crossIndex, energy.size() / 2);

    const auto cut = ekkora::energyDecayCurve (energy, onset, floor, sampleRate);
    EXPECT_NEAR (ekkora::decayTime (cut, sampleRate, -5.0, -35.0), rt60, 0.02 * rt60);

    ekkora::NoiseFloor ignored;
    ignored.crossIndex = energy.size();
    const auto uncut = ekkora::energyDecayCurve (energy, onset, ignored, sampleRate);
    EXPECT_GT (ekkora::decayTime (uncut, sampleRate, -5.0, -35.0), 1.5 * rt60);
}

TEST (NoiseFloor, AResponseWithoutNoiseIsIntegratedToItsEnd)
{
    const auto response = synthetic::exponentialDecay (0.4, 0.5, 5);
    std::vector<double> energy (response.size());

    for (std::size_t i = 0; i < response.size(); ++i)
        energy[i] = response[i] * response[i];

    std::vector<double> silent (energy.size() + 2000, 0.0);
    std::copy (energy.begin(), energy.end(), silent.begin());
    const auto floor = ekkora::findNoiseFloor (silent, 0, sampleRate);
    EXPECT_EQ (floor.crossIndex, silent.size());
    EXPECT_EQ (floor.noisePower, 0.0);
}

struct Arrival
{
    double seconds;
    double energy;
};

// Energy parameters straight from their definitions over a list of arrivals.
double earlyEnergy (const std::vector<Arrival>& arrivals, double limit)
{
    double sum = 0.0;

    for (const auto& arrival : arrivals)
        if (arrival.seconds < limit)
            sum += arrival.energy;

    return sum;
}

TEST (EnergyParameters, SplitTheEnergyAt50And80Milliseconds)
{
    // The direct sound 10 ms into the file, reflections either side of both limits.
    const std::vector<Arrival> arrivals { { 0.0, 1.0 }, { 0.02, 0.3 }, { 0.065, 0.2 }, { 0.12, 0.15 }, { 0.3, 0.05 } };
    std::vector<double> response (static_cast<std::size_t> (0.5 * sampleRate), 0.0);
    const std::size_t start = 320;

    for (const auto& arrival : arrivals)
        response[start + static_cast<std::size_t> (std::lround (arrival.seconds * sampleRate))] = std::sqrt (arrival.energy);

    const double total = earlyEnergy (arrivals, 1.0);
    const double early50 = earlyEnergy (arrivals, 0.05), early80 = earlyEnergy (arrivals, 0.08);
    const auto band = ekkora::analyseBand (response, sampleRate);

    EXPECT_NEAR (band.c50, 10.0 * std::log10 (early50 / (total - early50)), 1e-9);
    EXPECT_NEAR (band.c80, 10.0 * std::log10 (early80 / (total - early80)), 1e-9);
    EXPECT_NEAR (band.d50, early50 / total, 1e-12);
    EXPECT_NEAR (band.levelDb, 10.0 * std::log10 (total), 1e-9);

    // Through the 1 kHz band each arrival rings for a few milliseconds only: the split holds.
    const auto filtered = ekkora::analyseBand (ekkora::octaveBandFilter (response, sampleRate, 1000.0), sampleRate);
    EXPECT_NEAR (filtered.c50, band.c50, 0.1);
    EXPECT_NEAR (filtered.c80, band.c80, 0.1);
    EXPECT_NEAR (filtered.d50, band.d50, 0.005);
}

TEST (EnergyParameters, ClarityOfAnExponentialDecayFollowsItsRate)
{
    // For energy e^(−t·13.8/T): C = 10·log10(e^(k·t) − 1) with k = 6·ln10 / T.
    const double rt60 = 1.2;
    const auto band = ekkora::analyseBand (synthetic::decayOverNoise (rt60, 90.0, 2.0, 21), sampleRate);
    const double k = 6.0 * std::log (10.0) / rt60;
    EXPECT_NEAR (band.c50, 10.0 * std::log10 (std::exp (k * 0.05) - 1.0), 0.3);
    EXPECT_NEAR (band.c80, 10.0 * std::log10 (std::exp (k * 0.08) - 1.0), 0.3);
    EXPECT_NEAR (band.d50, 1.0 - std::exp (-k * 0.05), 0.01);
}

} // namespace
