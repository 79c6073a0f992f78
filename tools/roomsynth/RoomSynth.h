#pragma once

#include "RoomAcoustics.h"
#include "RoomModel.h"

#include <vector>

namespace roomsynth
{

// The responses are captured with a sine sweep of several seconds: it puts that much more energy
// into the room than one click of the same peak, while the room's background noise stays what it
// is, so once the sweep is deconvolved the noise lies this far below where a click would leave it.
constexpr double sweepGainDb = 50.0;

struct SynthesizedRoom
{
    std::vector<double> response; // the direct sound 2 ms in, peak at −1 dBFS, background noise included, faded to 0 over the last 4 ms
    std::vector<double> decay;    // the same without the background noise: the room's own decay
    RoomAcoustics acoustics;
    int modeCount = 0;
};

// A room's impulse response as a measurement would capture it: image sources, diffuse tail,
// flutter, modes and resonances, through a 20 Hz high-pass, with the room's background noise as the
// sweep leaves it.
// The same model gives the same samples on every run.
SynthesizedRoom synthesizeRoom (const RoomModel& model, double seconds, double sampleRate);

} // namespace roomsynth
