#pragma once

#include "Random.h"
#include "RoomModel.h"

#include <cstddef>
#include <vector>

namespace roomsynth
{

// The room's steady noise (air handling, traffic, hum) at its RMS level, tilted about 1 kHz, with
// its tones. Generated in the frequency domain, so it is seamless and stationary.
std::vector<double> makeBackgroundNoise (const BackgroundNoise& noise, std::size_t length, double sampleRate, Random& random);

} // namespace roomsynth
