/*
 * Builds a room file in memory. composeRoomFile checks the channels with isWritable and pads the
 * metadata to an even length. It then appends the RIFF header and the "fmt ", "fact", "ekrm" and
 * "data" chunks through a ByteWriter, in that order, followed by the interleaved samples.
 * ByteWriter only appends little-endian values to its vector, so every size written up front must
 * match the bytes appended after it.
 */
#include "rooms/RoomFileLayout.h"

#include <cstring>
#include <limits>

namespace roomfile
{
namespace
{
class ByteWriter
{
public:
    // Copies exactly four characters, leaving out the NUL that ends the string literal.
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

    // memcpy takes the float's bit pattern without breaking aliasing rules, and it then goes out
    // as a little-endian u32.
    void f32 (float f)
    {
        std::uint32_t bits;
        std::memcpy (&bits, &f, sizeof (bits));
        u32 (bits);
    }

    std::vector<std::uint8_t> bytes;
};

bool isWritable (const std::vector<std::vector<float>>& channels)
{
    if (channels.empty() || channels.size() > 2 || channels.front().size() != channels.back().size())
        return false;

    constexpr std::uint64_t riffLimit = std::numeric_limits<std::uint32_t>::max();
    // The 1 MB held back covers the headers and the metadata, which composeRoomFile keeps under 1
    // MB, so the whole file still fits a 32-bit RIFF size.
    return static_cast<std::uint64_t> (channels.front().size()) * 4 * channels.size() < riffLimit - (1u << 20);
}
} // namespace

std::vector<std::uint8_t> composeRoomFile (const std::vector<std::vector<float>>& channels, std::uint32_t sampleRate,
                                           const std::string& metadataJson)
{
    const std::string metadata = metadataJson.size() % 2 == 1 ? metadataJson + ' ' : metadataJson;

    if (! isWritable (channels) || metadata.size() >= (1u << 20))
        return {};

    const auto channelCount = static_cast<std::uint16_t> (channels.size());
    const auto frames = static_cast<std::uint32_t> (channels.front().size());
    const auto blockAlign = static_cast<std::uint16_t> (4 * channelCount);
    const auto dataBytes = frames * blockAlign;
    // 66 fixed bytes: 12 for RIFF/WAVE, 26 for "fmt " (8 + 18), 12 for "fact", and 8 each for the
    // "ekrm" and "data" headers. For example, mono 48000 frames with 100 bytes of metadata gives
    // 66 + 100 + 192000 = 192166.
    const auto total = static_cast<std::uint32_t> (66 + metadata.size() + dataBytes);

    ByteWriter w;
    w.bytes.reserve (total);
    w.tag ("RIFF");
    // The RIFF size counts everything after its own 8-byte header.
    w.u32 (total - 8);
    w.tag ("WAVE");
    w.tag ("fmt ");
    w.u32 (18);
    w.u16 (3); // IEEE float
    w.u16 (channelCount);
    w.u32 (sampleRate);
    w.u32 (sampleRate * blockAlign);
    w.u16 (blockAlign);
    w.u16 (32);
    // Extension size 0: no bytes follow the 18-byte format block.
    w.u16 (0);
    w.tag ("fact");
    w.u32 (4);
    w.u32 (frames);
    w.tag ("ekrm");
    w.u32 (static_cast<std::uint32_t> (metadata.size()));
    w.text (metadata);
    w.tag ("data");
    w.u32 (dataBytes);

    for (std::uint32_t i = 0; i < frames; ++i)
        for (const auto& channel : channels)
            w.f32 (channel[i]);

    return w.bytes;
}
} // namespace roomfile
