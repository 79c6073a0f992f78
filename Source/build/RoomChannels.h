#pragma once

#include "rooms/EkkoraData.h"

#include <vector>

// A room's audio as the builds work on it: doubles, and always two channels.

// One channel of the room's audio from start for length frames. Any thread.
std::vector<double> roomChannel (const EkkoraData& room, int channel, int start, int length);

// The second channel over the same frames as left: the room's own right channel, or for a mono room one
// made from left by decorrelation. Any thread.
std::vector<double> secondRoomChannel (const EkkoraData& room, int start, int length, const std::vector<double>& left);
