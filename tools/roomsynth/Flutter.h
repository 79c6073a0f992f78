#pragma once

#include "Canvas.h"
#include "RoomAcoustics.h"

namespace roomsynth
{

// Reverberation time of sound bouncing between the flutter pair alone: its walls' absorption, the
// share scattered out of the path at each bounce, and the air; never shorter than the room's.
BandValues flutterRt60 (const RoomModel& model, const RoomAcoustics& acoustics);

// The share of the late energy that the flutter pair carries at time t (none while the image
// sources still do); the diffuse tail carries the rest.
double flutterShare (const RoomModel& model, const RoomAcoustics& acoustics, double seconds);

// The echoes between the flutter pair after the image sources stop: the pair's axial images, each
// spread a little more in time the older it is, decaying at the pair's own rate.
void addFlutter (const RoomModel& model, const RoomAcoustics& acoustics, Canvas& canvas);

} // namespace roomsynth
