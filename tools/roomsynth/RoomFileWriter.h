#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace roomsynth
{

// A room file in the canonical layout: RIFF/WAVE with an 18-byte IEEE-float "fmt " chunk, "fact",
// the "ekrm" metadata (a space appended to odd-length text, so no pad byte follows) and "data",
// mono, little-endian.
std::vector<std::uint8_t> composeRoomFile (const std::vector<float>& samples, std::uint32_t sampleRate, const std::string& metadataJson);

} // namespace roomsynth
