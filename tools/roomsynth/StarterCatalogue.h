#pragma once

#include "RoomModel.h"

#include <string>
#include <vector>

namespace roomsynth
{

// One of the twenty rooms shipped with the program: what its file says about it and the model
// its response comes from.
struct StarterRoom
{
    std::string fileName;
    std::string name;
    std::string type;
    std::string kind;
    double seconds = 0.0; // long enough for the slowest octave of its decay to fall 80 dB, and no longer
    RoomModel model;
};

// In the order the program lists them.
const std::vector<StarterRoom>& starterRooms();

} // namespace roomsynth
