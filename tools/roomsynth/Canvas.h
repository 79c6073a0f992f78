#pragma once

#include "Bands.h"

#include <array>
#include <cstddef>
#include <vector>

namespace roomsynth
{

// Where a room's response is assembled before the bands are mixed: one signal per octave band (image
// sources, diffuse tail, flutter), the low-frequency modes, and what reaches every band alike.
// Times are seconds after the source fires, which happens at sample `origin`.
struct Canvas
{
    Canvas (double sampleRate, std::size_t origin, std::size_t length);

    double secondsAt (std::size_t index) const;
    std::size_t indexAt (double seconds) const; // nearest sample, clamped to the canvas

    // Adds value · kernel, centred on the nearest sample to seconds, to one band.
    void addToBand (int band, double seconds, double value);

    double sampleRate;
    std::size_t origin;
    std::size_t length;
    std::array<std::vector<double>, bandCount> bands;
    std::vector<double> modes;
    std::vector<double> broadband;
};

} // namespace roomsynth
