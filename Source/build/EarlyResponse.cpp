/*
 * Cuts the room's early response. It starts 1 ms before the channel-0 peak, lasts at most 120 ms
 * and ends in a 20 ms raised-cosine fade to zero. The second channel comes from secondRoomChannel.
 */
#include "build/EarlyResponse.h"

#include "build/RoomChannels.h"
#include "dsp/Constants.h"
#include "dsp/Peak.h"

#include <algorithm>
#include <cmath>

void buildEarlyResponse (const EkkoraData& room, std::vector<double>& left, std::vector<double>& right)
{
    const double rate = room.sampleRate;
    const int frames = room.audio.getNumSamples();
    const auto channel0 = roomChannel (room, 0, 0, frames);
    const int peak = (int) ekkora::peakIndex (channel0.data(), channel0.size());

    const int start = std::max (0, peak - (int) (0.001 * rate));
    // Clipped to the frames left after start, so a peak near the end gives a shorter window.
    const int length = std::min ((int) (0.12 * rate), frames - start);

    left = roomChannel (room, 0, start, length);
    right = secondRoomChannel (room, start, length, left);

    const int fade = (int) (0.02 * rate);

    for (int j = 0; j < std::min (fade, length); ++j)
    {
        const double gain = 0.5 * (1.0 - std::cos (ekkora::pi * j / fade));
        left[(size_t) (length - 1 - j)] *= gain;
        right[(size_t) (length - 1 - j)] *= gain;
    }
}
