/*
 * Synthesises a room's steady noise. Gaussian samples are transformed, shaped bin by bin by a
 * slope about 1 kHz with a second-order high-pass below the low corner, mirrored to stay
 * Hermitian, transformed back and normalised to unit RMS. Tones are then added as sines with
 * random phases at their dB level relative to that unit noise. Finally the whole sum is scaled to
 * the target RMS.
 */
#include "BackgroundNoise.h"

#include "dsp/Fft.h"

#include <algorithm>
#include <cmath>
#include <complex>

namespace roomsynth
{
namespace
{
constexpr double pi = 3.14159265358979323846;

double tiltGain (const BackgroundNoise& noise, double hz)
{
    // Below the low corner the tilt stops and a second-order high-pass takes over.
    const double corner = std::max (hz, noise.lowCornerHz);
    // Above the corner the tilt follows the frequency. At -3 dB/octave, 4000 Hz is log2(4) = 2
    // octaves up, which gives -6 dB, a gain of about 0.5.
    const double tilt = std::pow (10.0, noise.slopeDbPerOctave * std::log2 (corner / 1000.0) / 20.0);
    // ratio² / √(1 + ratio⁴) is 1/√2 at the corner, near 1 well above it, and falls 12 dB per
    // octave below it; at 0 Hz it removes the DC bin.
    const double ratio = hz / noise.lowCornerHz;
    return tilt * ratio * ratio / std::sqrt (1.0 + std::pow (ratio, 4.0));
}

double rms (const std::vector<double>& x)
{
    double sum = 0.0;

    for (double v : x)
        sum += v * v;

    // An empty signal has an RMS of 0 rather than 0/0.
    return x.empty() ? 0.0 : std::sqrt (sum / static_cast<double> (x.size()));
}

void scaleTo (std::vector<double>& x, double targetRms)
{
    const double current = rms (x);

    // A silent signal is left as it is, so scaling never divides by zero.
    if (current > 0.0)
        for (auto& v : x)
            v *= targetRms / current;
}
} // namespace

std::vector<double> makeBackgroundNoise (const BackgroundNoise& noise, std::size_t length, double sampleRate, Random& random)
{
    // The transform length is a power of two, at least length; only the first length samples are
    // kept.
    const auto n = ekkora::nextPow2 (length);
    std::vector<std::complex<double>> spectrum (n);

    for (auto& bin : spectrum)
        bin = { random.gaussian(), 0.0 };

    ekkora::fft (spectrum, false);

    for (std::size_t k = 0; k <= n / 2; ++k)
    {
        const double gain = tiltGain (noise, static_cast<double> (k) * sampleRate / static_cast<double> (n));
        spectrum[k] *= gain;

        // Mirroring the scaled lower half keeps the spectrum Hermitian, so the inverse transform
        // is real.
        if (k > 0 && k < n / 2)
            spectrum[n - k] = std::conj (spectrum[k]);
    }

    // The Nyquist bin has no mirror and must be real for a real signal.
    spectrum[n / 2] = spectrum[n / 2].real();
    ekkora::fft (spectrum, true);

    std::vector<double> out (length);

    for (std::size_t i = 0; i < length; ++i)
        out[i] = spectrum[i].real();

    // Unit RMS here makes the tone levels relative to the noise: a tone at -20 dB has an RMS of
    // 0.1 against the noise's 1.
    scaleTo (out, 1.0);

    for (const auto& [hz, levelDb] : noise.tones)
    {
        // √2 turns an RMS level into a sine's peak: 0 dB gives an amplitude of 1.414 and an RMS of
        // 1.
        const double amplitude = std::sqrt (2.0) * std::pow (10.0, levelDb / 20.0);
        const double phase = 2.0 * pi * random.uniform();

        for (std::size_t i = 0; i < length; ++i)
            out[i] += amplitude * std::sin (2.0 * pi * hz * static_cast<double> (i) / sampleRate + phase);
    }

    // This sets noise and tones together to levelDbfs RMS; -50 dBFS gives an RMS of about 0.00316.
    scaleTo (out, std::pow (10.0, noise.levelDbfs / 20.0));
    return out;
}

} // namespace roomsynth
