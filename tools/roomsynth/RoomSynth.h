#pragma once

#include "RoomAcoustics.h"
#include "RoomModel.h"

#include <vector>

namespace roomsynth
{

struct SynthesizedRoom
{
    std::vector<double> response; // the direct sound 2 ms in, peak at −1 dBFS, background noise included, faded to 0 over the last 4 ms
    RoomAcoustics acoustics;
    int modeCount = 0;
};

// A room's impulse response as a measurement would capture it: image sources, diffuse tail,
// flutter, modes and resonances, through a 20 Hz high-pass, with the room's background noise.
// The same model gives the same samples on every run.
SynthesizedRoom synthesizeRoom (const RoomModel& model, double seconds, double sampleRate);

} // namespace roomsynth
