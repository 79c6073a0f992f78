/*
 * Turns an impulse response into a fractional-octave level curve. The response is zero-padded into
 * one transform, and each band's mean bin power between its edges is converted to dB. The whole
 * curve is then shifted so that its points from 100 Hz to 10 kHz average zero. Band centres start
 * at 20 Hz and step up by half a band while they stay below 0.45 of the sample rate.
 */
#include "dsp/ToneCurve.h"

#include "dsp/Decibels.h"
#include "dsp/Fft.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstddef>

namespace ekkora
{
namespace
{
using Curve = std::vector<std::pair<double, double>>;

constexpr double firstFrequency = 20.0;
constexpr double usableFraction = 0.45;
constexpr std::size_t minimumTransformSize = 8192;

bool isPositiveFinite (double value)
{
    return value > 0.0 && std::isfinite (value);
}

double bandPower (const std::vector<std::complex<double>>& spectrum, double lowBin, double highBin)
{
    // Clamped before the conversion: with very wide bands the upper edge can exceed any index.
    const auto kLo = static_cast<std::size_t> (lowBin);
    // Only the upper edge is clamped, to half the spectrum's length. A low edge past that clamp
    // makes kHi smaller than kLo, which the check below catches.
    const auto kHi = static_cast<std::size_t> (std::min (highBin, static_cast<double> (spectrum.size() / 2)));

    // A band with no bins gives a tiny floor power instead of a division by zero, so dbPow never
    // sees zero.
    if (kHi < kLo)
        return 1e-30;

    double sum = 0.0;

    for (auto k = kLo; k <= kHi; ++k)
        sum += std::norm (spectrum[k]);

    return sum / static_cast<double> (kHi - kLo + 1);
}

void normaliseToMidBand (Curve& curve)
{
    double sum = 0.0;
    std::size_t count = 0;

    for (const auto& [frequency, level] : curve)
    {
        // Both ends are inclusive. When no point falls in this range (at 100 Hz sampling, points
        // only reach 45 Hz), the curve is returned unshifted.
        if (frequency >= 100.0 && frequency <= 10000.0)
        {
            sum += level;
            ++count;
        }
    }

    if (count == 0)
        return;

    const double mean = sum / static_cast<double> (count);

    for (auto& point : curve)
        point.second -= mean;
}
} // namespace

Curve toneCurve (const std::vector<double>& ir, double sampleRate, double bandsPerOctave)
{
    // A negative band count would step the frequency down forever.
    if (! isPositiveFinite (sampleRate) || ! isPositiveFinite (bandsPerOctave))
        return {};

    const double fmax = usableFraction * sampleRate;

    if (! (fmax > firstFrequency))
        return {};

    // The transform has at least 8192 points, so short responses still resolve the lowest bands:
    // at 48 kHz one bin is about 5.9 Hz wide.
    const auto n = nextPow2 (std::max (ir.size(), minimumTransformSize));
    const auto spectrum = rfft (ir, n);
    const auto size = static_cast<double> (n);

    // With 3 bands per octave, the spacing is 2^(1/6), about 1.122, and the edges are 2^(∓1/6)
    // around each centre. Each band is then a third of an octave wide and overlaps its neighbours
    // by half.
    const double spacing = std::pow (2.0, 1.0 / (2.0 * bandsPerOctave));
    const double lowEdge = std::pow (2.0, -0.5 / bandsPerOctave);
    const double highEdge = std::pow (2.0, 0.5 / bandsPerOctave);

    Curve curve;

    for (double f = firstFrequency; f < fmax; f *= spacing)
    {
        const double power = bandPower (spectrum, lowEdge * f * size / sampleRate, highEdge * f * size / sampleRate);
        curve.emplace_back (f, dbPow (power));
    }

    normaliseToMidBand (curve);
    return curve;
}

} // namespace ekkora
