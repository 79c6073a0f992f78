/*
 * Reads and writes little-endian RIFF/WAVE files whose samples are 32-bit IEEE floats (format tag
 * 3), using only the standard library. The reader walks chunks in order, takes the layout from
 * "fmt ", and deinterleaves the first "data" chunk. The writer emits a fixed 44-byte header
 * followed by interleaved frames.
 */
#include "FloatWave.h"

#include <cstdint>
#include <cstring>
#include <fstream>

namespace
{
uint32_t le32 (const char* p)
{
    // Each char goes through uint8_t first, so bytes of 0x80 and above are not sign-extended.
    return (uint32_t) (uint8_t) p[0] | (uint32_t) (uint8_t) p[1] << 8 | (uint32_t) (uint8_t) p[2] << 16 | (uint32_t) (uint8_t) p[3] << 24;
}

uint16_t le16 (const char* p)
{
    return (uint16_t) ((uint8_t) p[0] | (uint8_t) p[1] << 8);
}

void put32 (std::ofstream& out, uint32_t v)
{
    const char bytes[4] = { (char) v, (char) (v >> 8), (char) (v >> 16), (char) (v >> 24) };
    out.write (bytes, 4);
}

void put16 (std::ofstream& out, uint16_t v)
{
    const char bytes[2] = { (char) v, (char) (v >> 8) };
    out.write (bytes, 2);
}
} // namespace

bool readFloatWave (const std::string& path, FloatWave& wave)
{
    std::ifstream in (path, std::ios::binary);
    char header[12];

    // Only the RIFF and WAVE tags are checked; the RIFF size field is never used.
    if (! in.read (header, 12) || std::memcmp (header, "RIFF", 4) != 0 || std::memcmp (header + 8, "WAVE", 4) != 0)
        return false;

    uint16_t channels = 0, tag = 0, bits = 0;
    char chunk[8];

    while (in.read (chunk, 8))
    {
        const uint32_t size = le32 (chunk + 4);
        // Chunks are padded to an even length, so a 5-byte chunk reads 6 bytes.
        std::vector<char> payload (size + (size & 1));

        if (! in.read (payload.data(), (std::streamsize) payload.size()) && std::memcmp (chunk, "data", 4) != 0)
            return false;

        if (std::memcmp (chunk, "fmt ", 4) == 0 && size >= 16)
        {
            tag = le16 (payload.data());
            channels = le16 (payload.data() + 2);
            wave.sampleRate = le32 (payload.data() + 4);
            bits = le16 (payload.data() + 14);

            // For WAVE_FORMAT_EXTENSIBLE, the real format tag is the first two bytes of the
            // subformat at offset 24.
            if (tag == 0xfffe && size >= 26)
                tag = le16 (payload.data() + 24);
        }
        else if (std::memcmp (chunk, "data", 4) == 0)
        {
            // A "data" chunk that comes before "fmt " leaves tag at 0 and fails here.
            if (tag != 3 || bits != 32 || channels == 0)
                return false;

            // For example, 96000 bytes in stereo give 12000 frames; a trailing partial frame is
            // dropped.
            const size_t frames = size / (4u * channels);
            wave.channels.assign (channels, std::vector<float> (frames));

            for (size_t i = 0; i < frames; ++i)
                for (size_t c = 0; c < channels; ++c)
                    std::memcpy (&wave.channels[c][i], payload.data() + 4 * (i * channels + c), 4);

            return true;
        }
    }

    return false;
}

bool writeFloatWave (const std::string& path, const FloatWave& wave)
{
    std::ofstream out (path, std::ios::binary);
    const auto channels = (uint16_t) wave.channels.size();
    const auto frames = (uint32_t) (channels > 0 ? wave.channels[0].size() : 0);
    const uint32_t dataBytes = frames * channels * 4u;

    out.write ("RIFF", 4);
    // 36 covers "WAVE", the 24-byte fmt chunk and the 8-byte data header.
    put32 (out, 36 + dataBytes);
    out.write ("WAVEfmt ", 8);
    put32 (out, 16);
    put16 (out, 3);
    put16 (out, channels);
    put32 (out, (uint32_t) wave.sampleRate);
    put32 (out, (uint32_t) wave.sampleRate * channels * 4u);
    put16 (out, (uint16_t) (channels * 4));
    put16 (out, 32);
    out.write ("data", 4);
    put32 (out, dataBytes);

    // The frame count comes from the first channel, and samples are written interleaved, frame by
    // frame.
    for (uint32_t i = 0; i < frames; ++i)
        for (const auto& channel : wave.channels)
            out.write (reinterpret_cast<const char*> (&channel[i]), 4);

    return (bool) out;
}
