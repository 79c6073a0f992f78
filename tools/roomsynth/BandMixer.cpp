/*
 * Mixes a canvas's separate signals into one response in the frequency domain. All signals are
 * transformed at one power-of-two length so their bins line up. At each bin, the band spectra are
 * blended by band weight and crossfaded against the modes by modalShare, and the broadband
 * spectrum is added unweighted. The converter roll-off is applied before the inverse transform.
 * Every gain is real, so no phase is added.
 */
#include "BandMixer.h"

#include "dsp/Fft.h"

#include <cmath>
#include <complex>

namespace roomsynth
{
namespace
{
// Returns 1 up to position 0 and 0 from position 1, with cos² between; position 0.5 gives 0.5.
double raisedCosineFall (double position)
{
    if (position <= 0.0)
        return 1.0;

    if (position >= 1.0)
        return 0.0;

    const double c = std::cos (1.5707963267948966 * position);
    return c * c;
}

double converterRollOff (double hz)
{
    // The roll-off is flat to 14 kHz, gives 0.5 at 15 kHz and 0 from 16 kHz.
    return raisedCosineFall ((hz - 14000.0) / 2000.0);
}
} // namespace

double modalShare (double hz, double modalLimitHz)
{
    // A limit of zero or below turns the modes off everywhere.
    if (modalLimitHz <= 0.0)
        return 0.0;

    // DC belongs wholly to the modes.
    if (hz <= 0.0)
        return 1.0;

    // With a limit of 200 Hz, 141 Hz gives 1, 200 Hz gives 0.5 and 283 Hz gives 0.
    return raisedCosineFall (std::log2 (hz / modalLimitHz) + 0.5);
}

std::vector<double> mixBands (const Canvas& canvas, double modalLimitHz)
{
    const auto n = ekkora::nextPow2 (canvas.length);
    std::vector<std::vector<std::complex<double>>> bandSpectra;

    for (const auto& band : canvas.bands)
        bandSpectra.push_back (ekkora::rfft (band, n));

    const auto modes = ekkora::rfft (canvas.modes, n);
    const auto common = ekkora::rfft (canvas.broadband, n);
    std::vector<std::complex<double>> mixed (n);

    for (std::size_t k = 0; k <= n / 2; ++k)
    {
        const double hz = static_cast<double> (k) * canvas.sampleRate / static_cast<double> (n);
        const auto weights = bandWeights (hz);
        const double low = modalShare (hz, modalLimitHz);
        std::complex<double> sum;

        for (int b = 0; b < bandCount; ++b)
            sum += weights[static_cast<std::size_t> (b)] * bandSpectra[static_cast<std::size_t> (b)][k];

        // The modal share replaces part of the band sum rather than adding to it, so the two
        // crossfade, while the broadband part passes at full weight.
        mixed[k] = ((1.0 - low) * sum + low * modes[k] + common[k]) * converterRollOff (hz);

        // Mirroring keeps the spectrum Hermitian, so the inverse is real.
        if (k > 0 && k < n / 2)
            mixed[n - k] = std::conj (mixed[k]);
    }

    // The Nyquist bin of a real signal is real.
    mixed[n / 2] = mixed[n / 2].real();
    ekkora::fft (mixed, true);

    std::vector<double> response (canvas.length);

    for (std::size_t i = 0; i < canvas.length; ++i)
        response[i] = mixed[i].real();

    return response;
}

} // namespace roomsynth
