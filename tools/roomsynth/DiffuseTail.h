#pragma once

#include "Canvas.h"
#include "Random.h"
#include "RoomAcoustics.h"

namespace roomsynth
{

// The scattered and late sound as Gaussian noise, one draw shared by all bands, each band shaped by
// its own decay: it carries whatever energy the image sources leave out (the scattered share of
// every reflection order, and everything once they stop), rising from the first reflection on.
void addDiffuseTail (const RoomModel& model, const RoomAcoustics& acoustics, double firstReflection, Canvas& canvas, Random& random);

} // namespace roomsynth
