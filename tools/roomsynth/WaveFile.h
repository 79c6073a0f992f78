#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace roomsynth
{

struct MonoSound
{
    std::vector<double> samples;
    double sampleRate = 0.0;
};

// Reads PCM (16, 24 or 32 bit) or 32-bit float WAVE, any channel count, mixed down to one channel;
// a room file reads the same way. Fails with a sentence in error.
bool readWave (const std::string& path, MonoSound& sound, std::string& error);

// Writes 16-bit PCM WAVE, clipping at full scale.
bool writeWave16 (const std::string& path, const std::vector<double>& samples, std::uint32_t sampleRate);

} // namespace roomsynth
