#include "dsp/MinimumPhase.h"

#include "dsp/Fft.h"

#include <algorithm>
#include <cmath>
#include <complex>

namespace ekkora
{
namespace
{
using Spectrum = std::vector<std::complex<double>>;

constexpr double magnitudeFloor = 1e-9;

// Even-symmetric, so that it is the log spectrum of a real signal.
Spectrum logMagnitudeSpectrum (const std::vector<double>& magnitude, std::size_t n)
{
    Spectrum logSpectrum (n);

    for (std::size_t k = 0; k <= n / 2 && k < n; ++k)
    {
        const double m = k < magnitude.size() ? magnitude[k] : 0.0;
        // Floor first in the argument list so that a NaN magnitude is floored too.
        logSpectrum[k] = std::log (std::max (magnitudeFloor, m));
    }

    for (std::size_t k = n / 2 + 1; k < n; ++k)
        logSpectrum[k] = logSpectrum[n - k];

    return logSpectrum;
}

// Doubling the positive quefrencies and dropping the negative ones keeps the log magnitude and
// gives the phase whose cepstrum is causal, which is the minimum phase.
Spectrum foldToCausal (const Spectrum& cepstrum)
{
    const auto n = cepstrum.size();
    Spectrum folded (n);

    if (n == 0)
        return folded;

    folded[0] = cepstrum[0].real();

    for (std::size_t k = 1; k < n / 2; ++k)
        folded[k] = 2.0 * cepstrum[k].real();

    folded[n / 2] = cepstrum[n / 2].real();
    return folded;
}
} // namespace

std::vector<double> minimumPhase (const std::vector<double>& magnitude, std::size_t n)
{
    auto spectrum = logMagnitudeSpectrum (magnitude, n);
    fft (spectrum, true);

    spectrum = foldToCausal (spectrum);
    fft (spectrum, false);

    for (auto& z : spectrum)
        z = std::exp (z.real()) * std::complex<double> (std::cos (z.imag()), std::sin (z.imag()));

    fft (spectrum, true);

    std::vector<double> response (n);

    for (std::size_t i = 0; i < n; ++i)
        response[i] = spectrum[i].real();

    return response;
}

} // namespace ekkora
