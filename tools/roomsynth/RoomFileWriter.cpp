/*
 * ByteWriter appends little-endian fields to a growing byte vector. composeRoomFile writes the
 * RIFF header, the fmt, fact, ekrm and data chunks in that fixed order, then the samples. Every
 * size is checked to fit in 32 bits before it is written.
 */
#include "RoomFileWriter.h"

#include <cstring>
#include <stdexcept>

namespace roomsynth
{
namespace
{
class ByteWriter
{
public:
    // Only the four characters are copied, never the terminating null.
    void tag (const char (&fourCharacters)[5]) { bytes.insert (bytes.end(), fourCharacters, fourCharacters + 4); }

    void u16 (std::uint16_t v)
    {
        bytes.push_back (static_cast<std::uint8_t> (v & 0xff));
        bytes.push_back (static_cast<std::uint8_t> (v >> 8));
    }

    void u32 (std::uint32_t v)
    {
        for (int shift = 0; shift < 32; shift += 8)
            bytes.push_back (static_cast<std::uint8_t> ((v >> shift) & 0xff));
    }

    void text (const std::string& s) { bytes.insert (bytes.end(), s.begin(), s.end()); }

    void f32 (float f)
    {
        std::uint32_t bits;
        std::memcpy (&bits, &f, sizeof (bits));
        u32 (bits);
    }

    std::vector<std::uint8_t> bytes;
};

std::uint32_t checkedSize (std::size_t size)
{
    if (size > 0xffffffffu)
        throw std::length_error ("a room file must stay below 4 GB");

    return static_cast<std::uint32_t> (size);
}
} // namespace

std::vector<std::uint8_t> composeRoomFile (const std::vector<float>& samples, std::uint32_t sampleRate, const std::string& metadataJson)
{
    // RIFF chunks are aligned to even sizes; padding the text with a space keeps the next chunk
    // directly after it without a pad byte.
    const std::string metadata = metadataJson.size() % 2 == 1 ? metadataJson + ' ' : metadataJson;
    const auto frames = checkedSize (samples.size());
    const auto dataBytes = checkedSize (samples.size() * 4);
    // 66 is the fixed header bytes: 12 for RIFF/WAVE, 26 for fmt (8 + 18), 12 for fact, 8 for the
    // ekrm header and 8 for the data header.
    const auto total = checkedSize (66 + metadata.size() + dataBytes);

    ByteWriter w;
    w.tag ("RIFF");
    // The RIFF size excludes its own tag and size field.
    w.u32 (total - 8);
    w.tag ("WAVE");
    w.tag ("fmt ");
    w.u32 (18);
    w.u16 (3);  // IEEE float
    // A single channel; the byte rate below is the sample rate times 4 bytes for each mono float
    // frame.
    w.u16 (1);
    w.u32 (sampleRate);
    w.u32 (sampleRate * 4);
    w.u16 (4);
    w.u16 (32);
    // cbSize 0 fills out the 18-byte fmt chunk.
    w.u16 (0);
    w.tag ("fact");
    w.u32 (4);
    // The fact chunk holds the frame count, which non-PCM formats carry.
    w.u32 (frames);
    w.tag ("ekrm");
    w.u32 (checkedSize (metadata.size()));
    w.text (metadata);
    w.tag ("data");
    w.u32 (dataBytes);

    for (float sample : samples)
        w.f32 (sample);

    return w.bytes;
}

} // namespace roomsynth
