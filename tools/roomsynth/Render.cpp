/*
 * Convolves the dry signal with the response by multiplying their spectra, then scales the result
 * so its peak sits at −1 dBFS.
 */
#include "Render.h"

#include "dsp/Fft.h"

#include <algorithm>
#include <cmath>
#include <complex>

namespace roomsynth
{

std::vector<double> convolveNormalised (const std::vector<double>& dry, const std::vector<double>& response)
{
    if (dry.empty() || response.empty())
        return {};

    const auto length = dry.size() + response.size() - 1;
    // Padding to a power of two at least dry + response − 1 long keeps the circular product from
    // wrapping; 1000 and 500 samples give 1499, so the transform size is 2048.
    const auto n = ekkora::nextPow2 (length);
    auto a = ekkora::rfft (dry, n);
    const auto b = ekkora::rfft (response, n);

    for (std::size_t k = 0; k < n; ++k)
        a[k] *= b[k];

    ekkora::fft (a, true);
    std::vector<double> wet (length);
    double peak = 0.0;

    for (std::size_t i = 0; i < length; ++i)
    {
        wet[i] = a[i].real();
        peak = std::max (peak, std::abs (wet[i]));
    }

    // The factor 0.891 is about 10^(−1/20), which is −1 dB; an all-zero result is left unscaled.
    if (peak > 0.0)
        for (auto& v : wet)
            v *= 0.891 / peak;

    return wet;
}

} // namespace roomsynth
