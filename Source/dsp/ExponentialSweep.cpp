/*
 * Builds and checks exponential sine sweeps. Settings are validated first, then the sweep is
 * sampled from its closed-form phase and faded at both ends. The same L = seconds / ln(toHz /
 * fromHz) sets the sweep, the fade lengths and the lead of each harmonic.
 */
#include "dsp/ExponentialSweep.h"

#include "dsp/Constants.h"

#include <cmath>

namespace ekkora
{
namespace
{
constexpr double lowestRate = 8000.0, highestRate = 768000.0;
constexpr double shortestSeconds = 0.5, longestSeconds = 60.0;

double sweepRate (const SweepSettings& s)
{
    // For 10 s from 20 to 20000 Hz: ln 1000 ≈ 6.908, so L ≈ 1.448 s.
    return s.seconds / std::log (s.toHz / s.fromHz);
}

bool within (double value, double low, double high)
{
    return value >= low && value <= high; // false for NaN
}

// 0 … 1 over count samples, as half a cosine period.
double raisedCosine (double position, double count)
{
    return 0.5 - 0.5 * std::cos (pi * position / count);
}
} // namespace

std::string sweepSettingsProblem (const SweepSettings& s)
{
    if (! within (s.sampleRate, lowestRate, highestRate))
        return "The sample rate must be between 8000 and 768000 Hz.";

    if (! within (s.seconds, shortestSeconds, longestSeconds))
        return "The sweep must last between 0.5 and 60 seconds.";

    // within accepts the bound itself, so equality with Nyquist is rejected separately.
    if (! within (s.toHz, 0.0, 0.5 * s.sampleRate) || s.toHz == 0.5 * s.sampleRate)
        return "The sweep must end below half the sample rate.";

    // fromHz ≤ toHz / 2 is the one-octave minimum.
    if (! within (s.fromHz, 1.0, 0.5 * s.toHz))
        return "The sweep must start at 1 Hz or above and at least an octave below where it ends.";

    return {};
}

std::vector<double> exponentialSweep (const SweepSettings& s)
{
    // Bad settings give an empty sweep rather than NaN samples or a huge allocation.
    if (! sweepSettingsProblem (s).empty())
        return {};

    const double rate = sweepRate (s);
    const auto length = static_cast<std::size_t> (std::lround (s.seconds * s.sampleRate));
    std::vector<double> sweep (length);

    for (std::size_t n = 0; n < length; ++n)
    {
        const double t = static_cast<double> (n) / s.sampleRate;
        // Instantaneous frequency is fromHz·e^(t/L), reaching toHz at t = seconds; expm1 keeps the
        // phase exact near t = 0.
        sweep[n] = std::sin (twoPi * s.fromHz * rate * std::expm1 (t / rate));
    }

    // The time the sweep spends on a span of octaves is the same everywhere: rate · ln 2 per octave.
    const double fadeIn = std::round (rate * std::log (2.0) / 2.0 * s.sampleRate);
    const double fadeOut = std::round (rate * std::log (2.0) / 12.0 * s.sampleRate);

    // At 48 kHz with L ≈ 1.448 s the fade-in is about 24080 samples and the fade-out about 4010.
    // Together they cover 7/12 of an octave, so with at least one octave swept they never overlap.
    for (std::size_t n = 0; n < length && static_cast<double> (n) < fadeIn; ++n)
        sweep[n] *= raisedCosine (static_cast<double> (n), fadeIn);

    // Counts back from the last sample; both loops stop at length.
    for (std::size_t k = 0; k < length && static_cast<double> (k) < fadeOut; ++k)
        sweep[length - 1 - k] *= raisedCosine (static_cast<double> (k), fadeOut);

    return sweep;
}

double harmonicLeadSeconds (const SweepSettings& s, int order)
{
    // In the 20 to 20000 Hz, 10 s example the second harmonic leads by 1.448·ln 2 ≈ 1.00 s.
    return sweepRate (s) * std::log (static_cast<double> (order));
}

} // namespace ekkora
