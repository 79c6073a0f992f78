#pragma once

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <vector>

// Responses whose acoustic parameters are known in closed form.
namespace synthetic
{
constexpr double sampleRate = 32000.0;

// Uniform white noise in [−1, 1) from a fixed seed (xorshift64*), the same on every platform.
inline std::vector<double> whiteNoise (std::size_t length, std::uint64_t seed)
{
    std::vector<double> noise (length);
    std::uint64_t state = seed * 0x9E3779B97F4A7C15ull + 1;

    for (auto& sample : noise)
    {
        state ^= state >> 12;
        state ^= state << 25;
        state ^= state >> 27;
        const auto bits = (state * 0x2545F4914F6CDD1Dull) >> 11;
        sample = static_cast<double> (bits) / 4503599627370496.0 - 1.0;
    }

    return noise;
}

// Noise whose energy falls by 60 dB every rt60 seconds from the first sample on.
inline std::vector<double> exponentialDecay (double rt60, double seconds, std::uint64_t seed)
{
    auto decay = whiteNoise (static_cast<std::size_t> (seconds * sampleRate), seed);
    const double perSample = std::pow (10.0, -3.0 / (rt60 * sampleRate));
    double envelope = 1.0;

    for (auto& sample : decay)
    {
        sample *= envelope;
        envelope *= perSample;
    }

    return decay;
}

// The decay with steady noise added whose energy lies inrDb below the decay's starting energy.
inline std::vector<double> decayOverNoise (double rt60, double inrDb, double seconds, std::uint64_t seed)
{
    auto response = exponentialDecay (rt60, seconds, seed);
    const auto noise = whiteNoise (response.size(), seed + 1000);
    const double noiseGain = std::pow (10.0, -inrDb / 20.0);

    for (std::size_t i = 0; i < response.size(); ++i)
        response[i] += noiseGain * noise[i];

    return response;
}

} // namespace synthetic
