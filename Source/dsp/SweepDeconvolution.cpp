#include "dsp/SweepDeconvolution.h"

#include "dsp/Constants.h"
#include "dsp/Fft.h"

#include <algorithm>
#include <cmath>
#include <complex>

namespace ekkora
{
namespace
{
// Where the sweep's power lies within this much of its peak it counts as played: an exponential sweep
// spans 30 dB from 20 Hz to 20 kHz (its power falls 3 dB an octave), and outside its band the faded
// sweep's power drops far below this within a few hertz.
constexpr double playedPowerFraction = 1.0e-6;

// Inside the band the regularisation changes the gain by no more than 1e-4 where the sweep is weakest.
constexpr double inBandRegularisation = 1.0e-10;
constexpr double transitionOctaves = 1.0 / 3.0;

struct Band
{
    double lowBin = 0.0, highBin = 0.0;
};

Band playedBand (const std::vector<double>& power, double peak)
{
    const auto isPlayed = [&] (double p) { return p >= playedPowerFraction * peak; };
    const auto first = std::find_if (power.begin(), power.end(), isPlayed);
    const auto last = std::find_if (power.rbegin(), power.rend(), isPlayed);

    if (first == power.end())
        return {};

    return { static_cast<double> (first - power.begin()), static_cast<double> (power.rend() - last - 1) };
}

// 0 inside the band, rising along a raised cosine in octaves to 1 a third of an octave outside it.
double outsideWeight (double bin, const Band& band)
{
    double octaves = 0.0;

    if (bin < band.lowBin)
        octaves = bin > 0.0 ? std::log2 (band.lowBin / bin) : transitionOctaves;
    else if (bin > band.highBin)
        octaves = std::log2 (bin / band.highBin);

    const double x = std::min (octaves / transitionOctaves, 1.0);
    return 0.5 - 0.5 * std::cos (pi * x);
}

// The inverse filter conj(S) / (|S|² + ε) for bins 0 … n/2.
std::vector<std::complex<double>> inverseFilter (const std::vector<std::complex<double>>& sweepSpectrum)
{
    const auto half = sweepSpectrum.size() / 2;
    std::vector<double> power (half + 1);

    for (std::size_t k = 0; k <= half; ++k)
        power[k] = std::norm (sweepSpectrum[k]);

    const double peak = *std::max_element (power.begin(), power.end());
    const auto band = playedBand (power, peak);
    std::vector<std::complex<double>> inverse (half + 1);

    for (std::size_t k = 0; k <= half; ++k)
    {
        const double epsilon = peak * (inBandRegularisation + outsideWeight (static_cast<double> (k), band));
        inverse[k] = std::conj (sweepSpectrum[k]) / (power[k] + epsilon);
    }

    return inverse;
}
} // namespace

TwoSidedResponse deconvolveSweep (const std::vector<double>& recording, const std::vector<double>& sweep,
                                  const std::function<void (double)>& progress)
{
    const auto report = [&] (double done) {
        if (progress)
            progress (done);
    };

    if (sweep.empty() || recording.size() <= sweep.size())
        return {};

    // Long enough that the negative times (down to minus the sweep's length) and the positive ones
    // (up to the recording's length) never wrap onto each other.
    const auto n = nextPow2 (recording.size() + sweep.size());
    const auto inverse = inverseFilter (rfft (sweep, n));
    report (0.3);

    auto spectrum = rfft (recording, n);
    report (0.6);

    const auto half = n / 2;

    for (std::size_t k = 0; k <= half; ++k)
        spectrum[k] *= inverse[k];

    for (std::size_t k = 1; k < half; ++k)
        spectrum[n - k] = std::conj (spectrum[k]);

    fft (spectrum, true);

    TwoSidedResponse response;
    response.zeroIndex = sweep.size();
    response.samples.reserve (recording.size());

    for (std::size_t i = n - sweep.size(); i < n; ++i)
        response.samples.push_back (spectrum[i].real());

    for (std::size_t i = 0; i < recording.size() - sweep.size(); ++i)
        response.samples.push_back (spectrum[i].real());

    report (1.0);
    return response;
}

std::vector<double> linearResponse (const TwoSidedResponse& response)
{
    const auto zero = std::min (response.zeroIndex, response.samples.size());
    return { response.samples.begin() + static_cast<std::ptrdiff_t> (zero), response.samples.end() };
}

} // namespace ekkora
