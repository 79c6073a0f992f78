/*
 * Maps between samples and seconds on the canvas. Sample origin is time zero, so samples before it
 * have negative times. Both directions round to the nearest sample; indexAt clamps to the canvas,
 * while addToBand drops values that fall outside it.
 */
#include "Canvas.h"

#include <algorithm>
#include <cmath>

namespace roomsynth
{

Canvas::Canvas (double rate, std::size_t originIndex, std::size_t size)
    : sampleRate (rate), origin (originIndex), length (size), modes (size, 0.0), broadband (size, 0.0)
{
    // Every band, the modes and the broadband signal start zeroed at one length, so they can be
    // summed index by index.
    for (auto& band : bands)
        band.assign (size, 0.0);
}

double Canvas::secondsAt (std::size_t index) const
{
    // At 48000 Hz with origin 480, index 0 is -0.01 s and index 960 is +0.01 s.
    return (static_cast<double> (index) - static_cast<double> (origin)) / sampleRate;
}

std::size_t Canvas::indexAt (double seconds) const
{
    const double index = std::round (static_cast<double> (origin) + seconds * sampleRate);
    // Clamping needs length of at least 1, since length - 1 wraps on an empty canvas.
    return static_cast<std::size_t> (std::clamp (index, 0.0, static_cast<double> (length - 1)));
}

void Canvas::addToBand (int band, double seconds, double value)
{
    const double index = std::round (static_cast<double> (origin) + seconds * sampleRate);

    // Times off the canvas are dropped rather than clamped, so they do not pile up on an end
    // sample.
    if (index >= 0.0 && index < static_cast<double> (length))
        bands[static_cast<std::size_t> (band)][static_cast<std::size_t> (index)] += value;
}

} // namespace roomsynth
