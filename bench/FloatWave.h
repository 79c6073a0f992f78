#pragma once

#include <string>
#include <vector>

// 32-bit float WAVE files with nothing else in them, as the benchmark jobs write them; kept free of
// the framework so that the zita render program measures zita-convolver's memory, not ours.
struct FloatWave
{
    double sampleRate = 48000.0;
    std::vector<std::vector<float>> channels;
};

bool readFloatWave (const std::string& path, FloatWave& wave);
bool writeFloatWave (const std::string& path, const FloatWave& wave);
