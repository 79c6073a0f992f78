/*
 * Tests ekkora::minimumPhase, which turns magnitudes at bins 0 … n/2 into an n-point impulse
 * response. Known minimum-phase filters must come back sample for sample from their own magnitude,
 * and smooth target magnitudes must be reproduced bin by bin, measured with the direct DFT of
 * DftOracle.h. The result must gather energy at least as early as the linear-phase response with
 * the same magnitude, and as early as every filter with some of its zeros reflected outside the
 * unit circle. Further tests fix how magnitudes at or below 1e-9, magnitude vectors shorter than
 * n/2 + 1, and bad sizes are handled.
 */
#include "DftOracle.h"

#include "dsp/MinimumPhase.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

namespace
{
using Coefficients = std::vector<double>;

// Shared transform size, giving 257 magnitude bins.
constexpr std::size_t n = 512;

Coefficients multiply (const Coefficients& a, const Coefficients& b)
{
    // Polynomial product by direct convolution. Both operands must be non-empty, because the
    // result's size is a.size() + b.size() − 1.
    Coefficients product (a.size() + b.size() - 1, 0.0);

    for (std::size_t i = 0; i < a.size(); ++i)
        for (std::size_t j = 0; j < b.size(); ++j)
            product[i + j] += a[i] * b[j];

    return product;
}

Coefficients onePoleLowPass (double pole, std::size_t length)
{
    Coefficients h (length);

    // h[t] = (1 − p)·p^t has DC gain close to 1. Cut at 200 samples with p = 0.9, the first
    // omitted sample would be about 7e-11.
    for (std::size_t t = 0; t < length; ++t)
        h[t] = (1.0 - pole) * std::pow (pole, static_cast<double> (t));

    return h;
}

// Bins 0 … size/2 of |DFT|, the form minimumPhase reads.
std::vector<double> halfMagnitude (const std::vector<double>& h, std::size_t size)
{
    const auto spectrum = oracle::directDftOfReal (h, size);
    std::vector<double> magnitude (size / 2 + 1);

    for (std::size_t k = 0; k < magnitude.size(); ++k)
        magnitude[k] = std::abs (spectrum[k]);

    return magnitude;
}

std::vector<double> sampledMagnitude (const std::function<double (double)>& ofNormalisedFrequency)
{
    std::vector<double> magnitude (n / 2 + 1);

    // Bin k is the normalised frequency k/n, running from 0 to 0.5 cycles per sample.
    for (std::size_t k = 0; k < magnitude.size(); ++k)
        magnitude[k] = ofNormalisedFrequency (static_cast<double> (k) / static_cast<double> (n));

    return magnitude;
}

// The linear-phase response with the same magnitude, centred on n/2: phase −π·k, that is (−1)^k.
std::vector<double> linearPhaseResponse (const std::vector<double>& magnitude)
{
    oracle::Spectrum spectrum (n);

    for (std::size_t k = 0; k <= n / 2; ++k)
    {
        spectrum[k] = (k % 2 == 0 ? 1.0 : -1.0) * magnitude[k];

        // Bins 1 … n/2 − 1 are mirrored so the spectrum is Hermitian; with real values the
        // conjugate is the value itself. DC and Nyquist appear once.
        if (k > 0 && k < n / 2)
            spectrum[n - k] = spectrum[k];
    }

    const auto timeDomain = oracle::directDft (spectrum, true);
    std::vector<double> h (n);

    // The imaginary parts hold only rounding and are dropped.
    for (std::size_t t = 0; t < n; ++t)
        h[t] = timeDomain[t].real();

    return h;
}

std::vector<double> prefixEnergies (const std::vector<double>& h)
{
    std::vector<double> energy (n, 0.0);
    double sum = 0.0;

    for (std::size_t t = 0; t < n; ++t)
    {
        // Samples past the end of h count as zero, so shorter filters are compared over all n
        // samples.
        sum += t < h.size() ? h[t] * h[t] : 0.0;
        energy[t] = sum;
    }

    return energy;
}

void expectAtLeastAsFrontLoaded (const std::vector<double>& minimum, const std::vector<double>& other, const std::string& label)
{
    const auto minimumEnergy = prefixEnergies (minimum);
    const auto otherEnergy = prefixEnergies (other);
    // The slack scales with total energy, so the test does not depend on the filter's gain.
    const double slack = 1e-9 * minimumEnergy.back();

    // Equal magnitudes imply equal total energy by Parseval. A mismatch means the two responses
    // cannot be ranked.
    ASSERT_NEAR (minimumEnergy.back(), otherEnergy.back(), slack) << label << ": magnitudes differ";

    // The minimum-phase property: at every length t, the result's partial energy is at least the
    // other filter's.
    for (std::size_t t = 0; t < n; ++t)
        ASSERT_GE (minimumEnergy[t] + slack, otherEnergy[t]) << label << ": first " << t + 1 << " samples";
}

struct SmoothResponse
{
    const char* name;
    std::function<double (double)> magnitude;
};

// Magnitudes in terms of f in cycles per sample. The tilt falls to 1/√21 ≈ 0.218 at Nyquist, the
// bell reaches 10^0.6 ≈ 3.98 (12 dB) at f = 0.1, and the low-pass is 0.5 at f = 0.05.
const SmoothResponse smoothResponses[] = {
    { "tilt down 3 dB per octave", [] (double f) { return 1.0 / std::sqrt (1.0 + 40.0 * f); } },
    { "12 dB bell", [] (double f) { return std::pow (10.0, 0.6 * std::exp (-std::pow ((f - 0.1) / 0.03, 2.0))); } },
    { "deep low-pass", [] (double f) { return 1.0 / (1.0 + std::pow (f / 0.05, 4.0)); } },
};
} // namespace

TEST (MinimumPhase, FlatMagnitudeGivesAUnitImpulse)
{
    for (const std::size_t size : { 2u, 4u, 8u, 64u, 1024u })
    {
        // Size 2 has only the DC and Nyquist bins.
        const auto h = ekkora::minimumPhase (std::vector<double> (size / 2 + 1, 1.0), size);

        ASSERT_EQ (h.size(), size);
        EXPECT_NEAR (h[0], 1.0, 1e-12) << "size " << size;

        for (std::size_t t = 1; t < size; ++t)
            EXPECT_NEAR (h[t], 0.0, 1e-12) << "size " << size << ", sample " << t;
    }
}

// Filters whose zeros all lie inside the unit circle (and a one-pole low-pass, whose truncation
// does too) are their own minimum-phase version: from their magnitude alone they must come back.
TEST (MinimumPhase, RecoversKnownMinimumPhaseFilters)
{
    const double r = 0.8;
    const double theta = 1.0;
    // Every zero lies inside the unit circle. 0.25 − 0.225z⁻¹ has its zero at 0.9, and the
    // quadratic 1 − 2r·cos θ·z⁻¹ + r²z⁻² has its zeros at 0.8·e^(±i).
    const std::pair<const char*, Coefficients> filters[] = {
        { "zero at 0.5", { 1.0, -0.5 } },
        { "zero at -0.9", { 1.0, 0.9 } },
        { "zeros at 0.9 and -0.5, gain 0.25", multiply ({ 0.25, -0.225 }, { 1.0, 0.5 }) },
        { "complex zero pair", multiply ({ 1.0, -2.0 * r * std::cos (theta), r * r }, { 1.0, -0.3 }) },
        { "one-pole low-pass", onePoleLowPass (0.9, 200) },
    };

    for (const auto& [name, h] : filters)
    {
        const auto result = ekkora::minimumPhase (halfMagnitude (h, n), n);

        ASSERT_EQ (result.size(), n);

        for (std::size_t t = 0; t < n; ++t)
            ASSERT_NEAR (result[t], t < h.size() ? h[t] : 0.0, 1e-9) << name << ", sample " << t;
    }
}

TEST (MinimumPhase, SpectrumHasTheRequestedMagnitude)
{
    for (const auto& response : smoothResponses)
    {
        const auto requested = sampledMagnitude (response.magnitude);
        const auto actual = halfMagnitude (ekkora::minimumPhase (requested, n), n);

        for (std::size_t k = 0; k < requested.size(); ++k)
            ASSERT_NEAR (actual[k] / requested[k], 1.0, 1e-9) << response.name << ", bin " << k;
    }
}

TEST (MinimumPhase, FrontLoadsEnergyMoreThanTheLinearPhaseVersion)
{
    for (const auto& response : smoothResponses)
    {
        const auto magnitude = sampledMagnitude (response.magnitude);
        expectAtLeastAsFrontLoaded (ekkora::minimumPhase (magnitude, n), linearPhaseResponse (magnitude), response.name);
    }
}

// Reflecting any set of zeros to the outside of the unit circle keeps the magnitude; every such
// filter must build up its energy no faster than the result.
TEST (MinimumPhase, FrontLoadsEnergyMoreThanEveryZeroReflection)
{
    const double r = 0.8;
    const double theta = 1.0;
    const std::pair<Coefficients, Coefficients> insideAndReflected[] = {
        { { 1.0, -0.9 }, { -0.9, 1.0 } },
        { { 1.0, 0.5 }, { 0.5, 1.0 } },
        { { 1.0, -2.0 * r * std::cos (theta), r * r }, { r * r, -2.0 * r * std::cos (theta), 1.0 } },
    };
    // Three factors give 2³ = 8 reflection sets, including the one with nothing reflected.
    const auto count = std::size (insideAndReflected);

    Coefficients minimum { 1.0 };

    for (const auto& factor : insideAndReflected)
        minimum = multiply (minimum, factor.first);

    // The result is built from the magnitude of the product of the inside factors alone.
    const auto result = ekkora::minimumPhase (halfMagnitude (minimum, n), n);

    for (unsigned reflected = 0; reflected < (1u << count); ++reflected)
    {
        Coefficients variant { 1.0 };

        for (std::size_t f = 0; f < count; ++f)
            variant = multiply (variant, (reflected >> f) & 1u ? insideAndReflected[f].second : insideAndReflected[f].first);

        expectAtLeastAsFrontLoaded (result, variant, "reflection set " + std::to_string (reflected));
    }
}

TEST (MinimumPhase, TreatsMagnitudesAtOrBelowTheFloorAsTheFloor)
{
    auto floored = sampledMagnitude (smoothResponses[0].magnitude);
    auto belowFloor = floored;
    auto justAbove = floored;
    const std::size_t bins[] = { 0, 17, 40, 41, n / 2 };
    // The five bins, including DC and Nyquist, get zero, a negative, a value below 1e-9, NaN, and
    // exactly 1e-9. All must behave as 1e-9, bit for bit.
    const double tiny[] = { 0.0, -1.0, 1e-12, std::numeric_limits<double>::quiet_NaN(), 1e-9 };

    for (std::size_t i = 0; i < std::size (bins); ++i)
    {
        floored[bins[i]] = 1e-9;
        belowFloor[bins[i]] = tiny[i];
        justAbove[bins[i]] = 2e-9;
    }

    const auto expected = ekkora::minimumPhase (floored, n);

    EXPECT_EQ (ekkora::minimumPhase (belowFloor, n), expected);
    // 2e-9 must change the result, so the floor is not set any higher than 1e-9.
    EXPECT_NE (ekkora::minimumPhase (justAbove, n), expected);
}

TEST (MinimumPhase, BinsTheMagnitudeDoesNotReachCountAsZero)
{
    const auto full = sampledMagnitude (smoothResponses[1].magnitude);
    auto padded = full;
    // Zeros in bins 200 … 256.
    std::fill (padded.begin() + 200, padded.end(), 0.0);

    // A 200-bin magnitude must give the same bits as the full 257 bins with zeros from bin 200 on.
    EXPECT_EQ (ekkora::minimumPhase (std::vector<double> (full.begin(), full.begin() + 200), n),
               ekkora::minimumPhase (padded, n));
}

TEST (MinimumPhase, PassesOnTheSizeError)
{
    // 12 is not a power of two, whatever the number of bins; size 0 returns empty instead.
    EXPECT_THROW (ekkora::minimumPhase (std::vector<double> (7, 1.0), 12), std::invalid_argument);
    EXPECT_TRUE (ekkora::minimumPhase ({ 1.0 }, 0).empty());
}
