#pragma once

// Builds AIFF and AIFF-C byte strings for tests, big-endian as the format has them.

#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace aiffbytes
{
inline std::string be16 (uint32_t v)
{
    return { (char) ((v >> 8) & 0xff), (char) (v & 0xff) };
}

inline std::string be32 (uint32_t v)
{
    return be16 (v >> 16) + be16 (v & 0xffff);
}

// A chunk with its true size, followed by the pad byte when the size is odd.
inline std::string chunk (const std::string& id, const std::string& payload)
{
    auto bytes = id + be32 ((uint32_t) payload.size()) + payload;
    return payload.size() % 2 != 0 ? bytes + '\0' : bytes;
}

inline std::string chunkDeclaring (const std::string& id, uint32_t declaredSize, const std::string& payload)
{
    return id + be32 (declaredSize) + payload;
}

// An 80-bit IEEE extended number: sign and 15-bit exponent, then a 64-bit mantissa with its leading 1.
inline std::string extended (double value)
{
    if (value <= 0.0)
        return std::string (10, '\0');

    const int exponent = (int) std::floor (std::log2 (value));
    const auto mantissa = (uint64_t) std::ldexp (value, 63 - exponent);
    return be16 ((uint32_t) (exponent + 16383)) + be32 ((uint32_t) (mantissa >> 32)) + be32 ((uint32_t) mantissa);
}

inline std::string common (int channels, uint32_t frames, int bits, double rate)
{
    return be16 ((uint32_t) (uint16_t) channels) + be32 (frames) + be16 ((uint32_t) bits) + extended (rate);
}

inline std::string comm (int channels, uint32_t frames, int bits, double rate)
{
    return chunk ("COMM", common (channels, frames, bits, rate));
}

// AIFF-C's COMM: the encoding's four characters and its name as a Pascal string.
inline std::string commC (int channels, uint32_t frames, int bits, double rate, const std::string& encoding)
{
    return chunk ("COMM", common (channels, frames, bits, rate) + encoding + std::string (1, '\0') + '\0');
}

inline std::string ssnd (const std::string& sampleBytes, uint32_t offset = 0)
{
    return chunk ("SSND", be32 (offset) + be32 (0) + std::string (offset, '\0') + sampleBytes);
}

inline std::string form (const std::string& body, const char* type = "AIFF")
{
    return "FORM" + be32 ((uint32_t) (body.size() + 4)) + type + body;
}

inline std::string pcm16 (const std::vector<int16_t>& samples)
{
    std::string bytes;

    for (auto s : samples)
        bytes += be16 ((uint16_t) s);

    return bytes;
}

inline std::string pcm16LittleEndian (const std::vector<int16_t>& samples)
{
    std::string bytes;

    for (auto s : samples)
        bytes += std::string { (char) ((uint16_t) s & 0xff), (char) ((uint16_t) s >> 8) };

    return bytes;
}

inline std::string float32 (const std::vector<float>& samples)
{
    std::string bytes;

    for (auto s : samples)
    {
        uint32_t bits;
        std::memcpy (&bits, &s, 4);
        bytes += be32 (bits);
    }

    return bytes;
}

inline std::vector<int16_t> pcmRamp (size_t count)
{
    std::vector<int16_t> samples;

    for (size_t i = 0; i < count; ++i)
        samples.push_back ((int16_t) ((i % 2 == 0 ? 1 : -1) * (int) (i * 250 + 100)));

    return samples;
}
} // namespace aiffbytes
