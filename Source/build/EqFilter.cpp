#include "build/EqFilter.h"

#include "build/RoomChannels.h"
#include "dsp/Constants.h"
#include "dsp/Dsp.h"

#include <algorithm>
#include <cmath>
#include <complex>

namespace
{
using ekkora::pi;

constexpr double eqLimitDb = 18.0;

// Level of the curve at f, interpolated in log frequency between the points around it.
double curveLevel (const ToneCurvePoints& curve, double f)
{
    if (curve.empty())
        return 0.0;

    if (f <= curve.front().first)
        return curve.front().second;

    if (f >= curve.back().first)
        return curve.back().second;

    for (std::size_t k = 1; k < curve.size(); ++k)
    {
        if (curve[k].first > f)
        {
            const auto& [f0, l0] = curve[k - 1];
            const auto& [f1, l1] = curve[k];
            const double level = l0 + (l1 - l0) * std::log (f / f0) / std::log (f1 / f0);
            // A curve with a point at or below 0 Hz has no log position; hold the lower point instead.
            return std::isfinite (level) ? level : l0;
        }
    }

    return curve.back().second;
}

// Linear magnitudes for bins 0 … n/2 of an n-point filter at the given rate.
std::vector<double> eqMagnitudes (const ToneCurvePoints& curve, double amount, double rate, std::size_t n)
{
    const std::size_t half = n / 2;
    std::vector<double> magnitudes (half + 1);

    for (std::size_t i = 0; i <= half; ++i)
    {
        const double f = std::clamp ((double) i * rate / (double) n, 20.0, 20000.0);
        double db = curveLevel (curve, f) * amount;
        db = std::isfinite (db) ? std::clamp (db, -eqLimitDb, eqLimitDb) : 0.0;
        magnitudes[i] = std::pow (10.0, db / 20.0);
    }

    return magnitudes;
}

// Zero-phase response turned causal by a delay of n/2 samples, then Hann-windowed.
std::vector<double> linearPhaseFilter (const std::vector<double>& magnitudes, std::size_t n)
{
    const std::size_t half = n / 2;
    std::vector<std::complex<double>> spectrum (n);

    for (std::size_t i = 0; i <= half; ++i)
        spectrum[i] = magnitudes[i];

    for (std::size_t i = 1; i < half; ++i)
        spectrum[n - i] = magnitudes[i];

    ekkora::fft (spectrum, true);

    std::vector<double> h (n);

    for (std::size_t i = 0; i < n; ++i)
    {
        const double hann = 0.5 * (1.0 - std::cos (2.0 * pi * (double) i / (double) (n - 1)));
        h[i] = hann * spectrum[(half + i) % n].real();
    }

    return h;
}

// Half of the minimum-phase response, its last sixteenth faded so the cut makes no click.
std::vector<double> minimumPhaseFilter (const std::vector<double>& magnitudes, std::size_t n)
{
    auto h = ekkora::minimumPhase (magnitudes, n);
    h.resize (n / 2);

    const std::size_t fade = n / 16;

    for (std::size_t j = 0; j < fade; ++j)
        h[n / 2 - 1 - j] *= 0.5 * (1.0 - std::cos (pi * (double) j / (double) fade));

    return h;
}
} // namespace

ToneCurvePoints eqToneCurve (const EkkoraData& room, int smoothing)
{
    if (! room.tone.empty() && smoothing != 1)
        return room.tone;

    return ekkora::toneCurve (roomChannel (room, 0, 0, room.audio.getNumSamples()), room.sampleRate,
                              smoothing == 1 ? 3.0 : 6.0);
}

EqFilter designEqFilter (const ToneCurvePoints& curve, double amount, bool linearPhase, double sessionRate)
{
    const bool highRate = sessionRate > 50000.0;
    const std::size_t n = linearPhase ? (highRate ? 16384 : 8192) : (highRate ? 65536 : 32768);
    const auto magnitudes = eqMagnitudes (curve, amount, sessionRate, n);

    if (linearPhase)
        return { linearPhaseFilter (magnitudes, n), (int) n / 2 };

    return { minimumPhaseFilter (magnitudes, n), 0 };
}
