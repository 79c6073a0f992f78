#pragma once

#include "rooms/EkkoraData.h"

#include <vector>

// The reverb a room plays at a "size" and "decay", with the facts the window shows about it.
struct ReverbResponse
{
    std::vector<double> left, right; // at the room's own rate
    std::vector<float> decayCurve;   // 300 points from the peak, dB, floor -90
    double irSeconds = 0.0;          // length from the peak
    double rt60 = 0.0;               // effective reverberation time
};

// The room's response stretched in time by size (1 = as captured) and its decay after the peak
// shortened to the fraction decay (1 = as measured) of its reverberation time. Any thread.
ReverbResponse buildReverbResponse (const EkkoraData& room, double size, double decay);
