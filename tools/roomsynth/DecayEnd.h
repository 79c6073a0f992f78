#pragma once

#include "RoomSynth.h"

#include <vector>

namespace roomsynth
{

// How far each octave band of the room analysis (63 Hz … 8 kHz) has decayed where the response
// ends: the room's decay alone, without the noise, over the 50 ms before the end fade, in dB against
// the level at which the analysis finds that band's decay starting in the response as stored.
std::vector<double> decayLeftAtEndDb (const SynthesizedRoom& room, double sampleRate);

} // namespace roomsynth
