#pragma once

#include "Canvas.h"
#include "Random.h"
#include "RoomAcoustics.h"

namespace roomsynth
{

// How much of the response at time t the image sources still carry: 1 until shortly before they
// stop, then a raised-cosine fade to 0 that the diffuse tail and the flutter fill in.
double earlyShare (const RoomAcoustics& acoustics, double seconds);

// The direct sound and the specular reflections of the shoebox (Allen and Berkley's image sources)
// up to the early limit, per band: spreading, wall absorption, air absorption and the share that
// scattering leaves specular. Returns the arrival time of the first reflection.
double addImageSources (const RoomModel& model, const RoomAcoustics& acoustics, Canvas& canvas, Random& random);

} // namespace roomsynth
