/*
 * Checks ekkora::toneCurve, which turns an impulse response, a sample rate and a band count per
 * octave into (frequency, dB) points. Some tests pin where the points fall and when there are
 * none. The level tests pair each filter with its closed-form power; expectedBandLevels averages
 * that power over the DFT bins of each point's band and shifts the result by the 100 Hz – 10 kHz
 * mean, the same normalisation the curve carries.
 */
#include "DftOracle.h"

#include "dsp/ToneCurve.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <functional>
#include <limits>
#include <string>
#include <vector>

namespace
{
using Curve = std::vector<std::pair<double, double>>;
using PowerResponse = std::function<double (double radiansPerSample)>;

// The impulse plus a copy delay samples later. The += lets a delay of 0 put both in h[0], as 1 +
// secondGain.
std::vector<double> twoImpulses (std::size_t delay, double secondGain)
{
    std::vector<double> h (delay + 1, 0.0);
    h[0] = 1.0;
    h[delay] += secondGain;
    return h;
}

PowerResponse twoImpulsesPower (std::size_t delay, double secondGain)
{
    // |1 + g·e^(−jωd)|² expanded. For d = 5 and g = 1 it falls to zero where ωd = π, that is at
    // 3.2 kHz at a 32 kHz rate, and again at odd multiples of it.
    return [=] (double w) { return 1.0 + secondGain * secondGain + 2.0 * secondGain * std::cos (w * static_cast<double> (delay)); };
}

// (1 − a)·aᵗ cut off after length samples, so its DC gain is 1 − a^length rather than 1.
std::vector<double> onePoleLowPass (double pole, std::size_t length)
{
    std::vector<double> h (length);

    for (std::size_t t = 0; t < length; ++t)
        h[t] = (1.0 - pole) * std::pow (pole, static_cast<double> (t));

    return h;
}

// Closed form of the truncated geometric series (1 − a)·Σ aᵗ·e^(−jωt), t < length.
PowerResponse onePoleLowPassPower (double pole, std::size_t length)
{
    return [=] (double w) {
        // e^(−jω) gives the series' denominator and a^L·e^(−jωL) the truncation it subtracts;
        // std::norm turns the sum into power.
        const auto delay = std::polar (1.0, -w);
        const auto tail = std::pow (pole, static_cast<double> (length)) * std::polar (1.0, -w * static_cast<double> (length));
        return std::norm ((1.0 - pole) * (1.0 - tail) / (1.0 - pole * delay));
    };
}

// Points at exactly 100 Hz or 10 kHz count. With no point in range the mean is 0, so the levels
// stay absolute.
double meanLevelBetween100HzAnd10kHz (const Curve& curve, const std::vector<double>& levels)
{
    double sum = 0.0;
    int count = 0;

    for (std::size_t i = 0; i < curve.size(); ++i)
    {
        if (curve[i].first >= 100.0 && curve[i].first <= 10000.0)
        {
            sum += levels[i];
            ++count;
        }
    }

    return count > 0 ? sum / count : 0.0;
}

// Band means of the analytic power at the transform's bin frequencies, at the curve's own points.
std::vector<double> expectedBandLevels (const Curve& curve, std::size_t irLength, double sampleRate,
                                        double bandsPerOctave, const PowerResponse& power)
{
    // The bin grid has at least 8192 points and doubles until the response fits, so 9000 samples
    // give 16384.
    std::size_t size = 8192;

    while (size < irLength)
        size *= 2;

    const double n = static_cast<double> (size);
    std::vector<double> levels;

    for (const auto& point : curve)
    {
        const double f = point.first;
        // The band edges lie half a band either side of f, truncated down to bin indices, and kHi
        // stops at the Nyquist bin. For f = 1 kHz, 3 bands, N = 8192 and 48 kHz this gives bins
        // 152 to 191.
        const auto kLo = static_cast<std::size_t> (std::pow (2.0, -0.5 / bandsPerOctave) * f * n / sampleRate);
        const auto kHi = std::min (static_cast<std::size_t> (std::pow (2.0, 0.5 / bandsPerOctave) * f * n / sampleRate), size / 2);
        double sum = 0.0;

        for (auto k = kLo; k <= kHi; ++k)
            sum += power (2.0 * oracle::pi * static_cast<double> (k) / n);

        levels.push_back (10.0 * std::log10 (sum / static_cast<double> (kHi - kLo + 1)));
    }

    const double mean = meanLevelBetween100HzAnd10kHz (curve, levels);

    for (auto& level : levels)
        level -= mean;

    return levels;
}
} // namespace

// 114 = 1 + floor(12·log2(14400 / 20)). A unit impulse has flat power, so every level normalises
// to 0.
TEST (ToneCurve, UnitImpulseAt32kHzGivesTheFlatStarterGrid)
{
    const auto curve = ekkora::toneCurve ({ 1.0 }, 32000.0, 6.0);

    ASSERT_EQ (curve.size(), 114u);

    for (std::size_t k = 0; k < curve.size(); ++k)
    {
        // Point k lies at 20·2^(k/12), in steps of half a sixth-octave band.
        EXPECT_NEAR (curve[k].first / (20.0 * std::pow (2.0, static_cast<double> (k) / 12.0)), 1.0, 1e-12) << "point " << k;
        EXPECT_NEAR (curve[k].second, 0.0, 1e-9) << "point " << k;
    }
}

TEST (ToneCurve, PointsRunFrom20HzToJustBelow45PercentOfTheRate)
{
    struct Case
    {
        double sampleRate;
        double bandsPerOctave;
        std::size_t points;
    };
    // Counts from 1 + floor(2·bandsPerOctave·log2(0.45·rate / 20)).
    const Case cases[] = {
        { 32000.0, 6.0, 114 }, { 48000.0, 6.0, 121 }, { 48000.0, 3.0, 61 }, { 44100.0, 3.0, 60 },
        { 96000.0, 1.0, 23 },  { 45.0, 6.0, 1 },
    };

    for (const auto& c : cases)
    {
        const auto curve = ekkora::toneCurve ({ 1.0 }, c.sampleRate, c.bandsPerOctave);
        const double fmax = 0.45 * c.sampleRate;
        const std::string label = std::to_string (c.sampleRate) + " Hz, " + std::to_string (c.bandsPerOctave) + " bands per octave";

        ASSERT_EQ (curve.size(), c.points) << label;
        EXPECT_EQ (curve.front().first, 20.0) << label;
        EXPECT_LT (curve.back().first, fmax) << label;
        // The upper half-band edge is where the next point would fall. Because it reaches
        // 0.45·rate, the curve ends at the last point below that limit rather than earlier.
        EXPECT_GE (curve.back().first * std::pow (2.0, 0.5 / c.bandsPerOctave), fmax * (1.0 - 1e-12)) << label;
    }
}

TEST (ToneCurve, RatesAndBandCountsWithNoUsableRangeGiveAnEmptyCurve)
{
    constexpr auto nan = std::numeric_limits<double>::quiet_NaN();
    constexpr auto inf = std::numeric_limits<double>::infinity();
    // 0.45 × 40 and 0.45 × 44 fall below 20 Hz. 0.45 × (44 + 4/9) equals 20 Hz, which is not
    // strictly below the limit. The other rates and band counts are non-positive or not finite.
    const std::pair<double, double> cases[] = {
        { 40.0, 6.0 },    { 44.0, 6.0 },     { 44.0 + 4.0 / 9.0, 6.0 }, { 0.0, 6.0 },  { -48000.0, 6.0 },
        { nan, 6.0 },     { inf, 6.0 },      { 48000.0, 0.0 },          { 48000.0, -3.0 }, { 48000.0, nan },
    };

    for (const auto& [sampleRate, bandsPerOctave] : cases)
        EXPECT_TRUE (ekkora::toneCurve ({ 1.0 }, sampleRate, bandsPerOctave).empty())
            << sampleRate << " Hz, " << bandsPerOctave << " bands per octave";
}

TEST (ToneCurve, KnownFiltersGiveTheirBandLevels)
{
    struct Case
    {
        const char* name;
        std::vector<double> ir;
        double sampleRate;
        double bandsPerOctave;
        PowerResponse power;
    };
    // The 9000-sample echo forces the 16384-bin grid. The octave case at 48 kHz ends at 20480 Hz,
    // whose band passes Nyquist. At a 200 Hz rate no point reaches 100 Hz, so the constant power 4
    // must read as an absolute 6.02 dB.
    const Case cases[] = {
        { "comb with notches at odd multiples of 3.2 kHz", twoImpulses (5, 1.0), 32000.0, 6.0, twoImpulsesPower (5, 1.0) },
        { "echo beyond 8192 samples", twoImpulses (9000, 0.5), 48000.0, 3.0, twoImpulsesPower (9000, 0.5) },
        { "one-pole low-pass in octave bands reaching past Nyquist", onePoleLowPass (0.95, 3000), 48000.0, 1.0, onePoleLowPassPower (0.95, 3000) },
        { "one-pole low-pass in sixth-octave bands", onePoleLowPass (0.8, 500), 32000.0, 6.0, onePoleLowPassPower (0.8, 500) },
        { "doubled impulse at a rate with no point in 100 Hz to 10 kHz", { 2.0 }, 200.0, 3.0, [] (double) { return 4.0; } },
    };

    for (const auto& c : cases)
    {
        const auto curve = ekkora::toneCurve (c.ir, c.sampleRate, c.bandsPerOctave);
        // The expected levels are taken at the curve's own frequencies, so this compares levels
        // only.
        const auto expected = expectedBandLevels (curve, c.ir.size(), c.sampleRate, c.bandsPerOctave, c.power);

        ASSERT_FALSE (curve.empty()) << c.name;

        for (std::size_t i = 0; i < curve.size(); ++i)
            ASSERT_NEAR (curve[i].second, expected[i], 1e-6) << c.name << ", " << curve[i].first << " Hz";
    }
}

// Without reproducing the bands at all: a smooth low-pass measured in narrow bands must follow its
// analytic response at the band centres, relative to the 100 Hz – 10 kHz mean.
TEST (ToneCurve, SmoothFilterFollowsItsAnalyticResponseAtBandCentres)
{
    constexpr double sampleRate = 48000.0;
    // exp(−2π·1000/48000) ≈ 0.877, so a^2000 is negligible and the truncation barely changes the
    // response.
    const double pole = std::exp (-2.0 * oracle::pi * 1000.0 / sampleRate);
    const auto power = onePoleLowPassPower (pole, 2000);
    const auto curve = ekkora::toneCurve (onePoleLowPass (pole, 2000), sampleRate, 6.0);

    std::vector<double> analytic;

    for (const auto& point : curve)
        analytic.push_back (10.0 * std::log10 (power (2.0 * oracle::pi * point.first / sampleRate)));

    const double mean = meanLevelBetween100HzAnd10kHz (curve, analytic);

    for (std::size_t i = 0; i < curve.size(); ++i)
        EXPECT_NEAR (curve[i].second, analytic[i] - mean, 0.05) << curve[i].first << " Hz";
}

TEST (ToneCurve, LevelsAverageToZeroBetween100HzAnd10kHz)
{
    const auto curve = ekkora::toneCurve (oracle::randomSignal (5000, 21), 44100.0, 3.0);
    std::vector<double> levels;

    for (const auto& point : curve)
        levels.push_back (point.second);

    EXPECT_NEAR (meanLevelBetween100HzAnd10kHz (curve, levels), 0.0, 1e-9);
}
