#pragma once

#include "rooms/EkkoraData.h"

#include <vector>

// The room's early response for the Delay mode's room blend: 120 ms from 1 ms before its direct sound,
// or less when the room is shorter, faded out over its last 20 ms; two channels at the room's rate.
// Any thread.
void buildEarlyResponse (const EkkoraData& room, std::vector<double>& left, std::vector<double>& right);
