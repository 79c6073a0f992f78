#pragma once

#include "Canvas.h"
#include "RoomAcoustics.h"

namespace roomsynth
{

// The low end as the sum of the shoebox's modes up to 1.5 × the modal limit, from the modal
// expansion of the same Green's function that the image sources use: each mode rings at its own
// frequency with a decay set by the walls its waves strike and how squarely they strike them; and
// below the lowest of them the room's pressure-chamber gain, held back by its leaks.
// Returns how many modes were added.
int addRoomModes (const RoomModel& model, const RoomAcoustics& acoustics, Canvas& canvas);

} // namespace roomsynth
