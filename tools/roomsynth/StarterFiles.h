#pragma once

#include "StarterCatalogue.h"

#include "dsp/RoomAnalysis.h"

#include <cstdint>
#include <string>
#include <vector>

namespace roomsynth
{

constexpr std::uint32_t starterSampleRate = 32000;

// The metadata of a starter room from its analysis, keys in the format's order.
std::string starterMetadata (const StarterRoom& room, const ekkora::RoomAnalysis& analysis);

// A starter room's response as the file stores it: 32-bit float samples.
std::vector<float> starterResponse (const StarterRoom& room);

// The complete file: response, analysis, metadata, canonical layout.
std::vector<std::uint8_t> makeStarterFile (const StarterRoom& room);

} // namespace roomsynth
