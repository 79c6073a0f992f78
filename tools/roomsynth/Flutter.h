#pragma once

#include "Canvas.h"
#include "RoomAcoustics.h"

namespace roomsynth
{

// The echoes between the flutter pair after the image sources stop: the pair's axial images, each
// as loud as its own path makes it (spreading, the two walls' reflections at every bounce, the air),
// spread a little more in time the older it is.
void addFlutter (const RoomModel& model, const RoomAcoustics& acoustics, Canvas& canvas);

} // namespace roomsynth
