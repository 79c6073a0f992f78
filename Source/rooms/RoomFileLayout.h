#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The room file's canonical layout, the one every room the program makes follows: RIFF/WAVE with an
// 18-byte IEEE-float "fmt " chunk, "fact", the "ekrm" metadata (one space appended to odd-length text,
// so no pad byte follows) and "data", little-endian. Plain C++, so that the starter-room synthesizer
// writes through it too.

namespace roomfile
{
// The file for one channel, or two of equal length (stored interleaved), at sampleRate. Empty when
// there is nothing it can write: no channel or more than two, channels of unequal length, or more
// than the 4 GB a RIFF size can count. Any thread.
std::vector<std::uint8_t> composeRoomFile (const std::vector<std::vector<float>>& channels, std::uint32_t sampleRate,
                                           const std::string& metadataJson);
} // namespace roomfile
