#pragma once

#include <cstddef>
#include <vector>

namespace ekkora
{

// Where the response's decay sinks into its noise: the cross point of Lundeby's iteration over its
// whole-band energy, as the room analysis finds it. response.size() for a response without noise or
// without a decay to find. Any thread but the audio thread.
std::size_t noiseFloorCut (const std::vector<double>& response, double sampleRate);

// The first length samples of response, faded out along a raised cosine over the last 10 ms, or over
// the last tenth when that is shorter, so that the cut makes no click. Any thread.
std::vector<double> cutWithFade (const std::vector<double>& response, std::size_t length, double sampleRate);

// cutWithFade at noiseFloorCut: a response that never reaches its noise keeps its length and is only
// faded at its end. Any thread but the audio thread.
std::vector<double> trimAtNoiseFloor (const std::vector<double>& response, double sampleRate);

} // namespace ekkora
