#pragma once

// Builds room files and other RIFF/WAVE byte strings for tests, by hand and apart from the program's
// own writer, so that the writer can be held to them.

#include <juce_core/juce_core.h>

#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <string>
#include <vector>

namespace roombytes
{
inline std::string le16 (uint32_t v)
{
    return { (char) (v & 0xff), (char) ((v >> 8) & 0xff) };
}

inline std::string le32 (uint32_t v)
{
    return le16 (v & 0xffff) + le16 (v >> 16);
}

// A chunk with its true size, followed by the pad byte when the size is odd.
inline std::string chunk (const std::string& id, const std::string& payload)
{
    auto bytes = id + le32 ((uint32_t) payload.size()) + payload;
    return payload.size() % 2 != 0 ? bytes + '\0' : bytes;
}

// A chunk whose size field says something else than what follows it; no pad byte.
inline std::string chunkDeclaring (const std::string& id, uint32_t declaredSize, const std::string& payload)
{
    return id + le32 (declaredSize) + payload;
}

inline std::string riff (const std::string& body, const char* form = "WAVE", const char* magic = "RIFF")
{
    return std::string (magic) + le32 ((uint32_t) (body.size() + 4)) + form + body;
}

// The canonical "fmt " chunk: 18 bytes with an empty extension.
inline std::string fmt (uint32_t formatTag, uint32_t channels, uint32_t sampleRate, uint32_t bitsPerSample)
{
    const auto blockAlign = channels * bitsPerSample / 8;
    return chunk ("fmt ", le16 (formatTag) + le16 (channels) + le32 (sampleRate) + le32 (sampleRate * blockAlign)
                              + le16 (blockAlign) + le16 (bitsPerSample) + le16 (0));
}

inline std::string floatFmt (uint32_t channels = 1, uint32_t sampleRate = 32000)
{
    return fmt (3, channels, sampleRate, 32);
}

// WAVE_FORMAT_EXTENSIBLE with the integer PCM sub-format.
inline std::string extensiblePcmFmt (uint32_t channels, uint32_t sampleRate, uint32_t bitsPerSample)
{
    const auto blockAlign = channels * bitsPerSample / 8;
    const std::string pcmGuid ("\x01\x00\x00\x00\x00\x00\x10\x00\x80\x00\x00\xaa\x00\x38\x9b\x71", 16);
    return chunk ("fmt ", le16 (0xfffe) + le16 (channels) + le32 (sampleRate) + le32 (sampleRate * blockAlign)
                              + le16 (blockAlign) + le16 (bitsPerSample) + le16 (22) + le16 (bitsPerSample)
                              + le32 (0) + pcmGuid);
}

inline std::string floatSamples (const std::vector<float>& samples)
{
    std::string bytes;

    for (auto sample : samples)
    {
        uint32_t bits;
        std::memcpy (&bits, &sample, 4);
        bytes += le32 (bits);
    }

    return bytes;
}

// Interleaved 24-bit integers, given as signed values in -8388608 ... 8388607.
inline std::string pcm24Samples (const std::vector<int32_t>& samples)
{
    std::string bytes;

    for (auto sample : samples)
        bytes += le32 ((uint32_t) sample).substr (0, 3);

    return bytes;
}

inline std::string data (const std::string& sampleBytes)
{
    return chunk ("data", sampleBytes);
}

// The metadata chunk as the phone app writes it: one space appended to odd-length JSON text.
inline std::string ekrm (const std::string& json)
{
    return chunk ("ekrm", json.size() % 2 != 0 ? json + ' ' : json);
}

inline std::string fact (uint32_t frames)
{
    return chunk ("fact", le32 (frames));
}

inline std::string minimalJson (const std::string& extraMembers = {})
{
    return R"({"format":"ekkora","version":1,"name":"Kitchen")" + (extraMembers.empty() ? "" : "," + extraMembers) + "}";
}

inline std::vector<float> ramp (size_t frames)
{
    std::vector<float> samples;

    for (size_t i = 0; i < frames; ++i)
        samples.push_back ((float) (i + 1) / (float) (frames + 1) * (i % 2 == 0 ? 1.0f : -1.0f));

    return samples;
}

// The layout every starter room follows: fmt, fact, ekrm, data; mono 32-bit float.
inline std::string canonicalRoom (const std::string& json, const std::vector<float>& samples, uint32_t sampleRate = 32000)
{
    return riff (floatFmt (1, sampleRate) + fact ((uint32_t) samples.size()) + ekrm (json) + data (floatSamples (samples)));
}

inline std::string minimalRoom()
{
    return canonicalRoom (minimalJson(), ramp (64));
}

inline juce::MemoryBlock block (const std::string& bytes)
{
    return { bytes.data(), bytes.size() };
}
} // namespace roombytes
