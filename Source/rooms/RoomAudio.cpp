#include "RoomAudio.h"

#include "AudioReadGuard.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <cstring>
#include <memory>
#include <optional>
#include <vector>

using riff::ByteView;
using riff::fourCC;
using riff::littleEndian32;

namespace
{
// Moves through the bytes exactly as juce::MemoryInputStream does: reads past the end yield 0 and
// leave the position at the end, positions are clamped to the data.
struct StreamCursor
{
    ByteView bytes;
    uint64_t position = 0;

    bool isExhausted() const { return position >= bytes.size; }
    void setPosition (int64_t p) { position = (uint64_t) juce::jlimit ((int64_t) 0, (int64_t) bytes.size, p); }
    void skip (int64_t count) { setPosition ((int64_t) position + count); }

    // A little-endian integer of 2 or 4 bytes.
    uint32_t read (uint64_t count)
    {
        if (bytes.size - position < count)
        {
            position = bytes.size;
            return 0;
        }

        uint32_t value = 0;

        for (uint64_t i = 0; i < count; ++i)
            value |= (uint32_t) bytes.data[position + i] << (8 * i);

        position += count;
        return value;
    }
};

// What JUCE's WAVE reader would run into, found by walking the chunks the way it does, before it
// sees any of them.
struct WaveReaderWalk
{
    std::optional<uint64_t> dataStart;
    bool hasUnusableFormat = false;

    // What the last "fmt " chunk declares, to say why the reader turned a file down.
    int declaredBits = 0;
    double declaredRate = 0.0;

    // Chunks the reader parses as metadata of its own (broadcast, sampler, cue, XML, list...).
    // It sizes buffers from their declared lengths and loops over their contents, neither of which
    // is bounded by the bytes that are really there; the room never needs them.
    std::vector<std::pair<uint64_t, uint32_t>> metadataChunks; // (id offset, declared length)
};

bool isReaderMetadataChunk (uint32_t type)
{
    for (const auto* id : { "bext", "smpl", "inst", "INST", "cue ", "axml", "iXML", "LIST", "acid", "Trkn" })
        if (type == fourCC (id))
            return true;

    return false;
}

bool isOggVorbisFormatTag (uint32_t tag)
{
    return (tag >= 0x674f && tag <= 0x6751) || (tag >= 0x676f && tag <= 0x6771);
}

WaveReaderWalk walkLikeTheWaveReader (ByteView bytes)
{
    WaveReaderWalk walk;
    StreamCursor in { bytes };

    in.read (4);
    const uint64_t riffEnd = (uint64_t) in.read (4) + in.position;
    in.read (4);

    while (in.position < riffEnd && ! in.isExhausted())
    {
        const auto idOffset = in.position;
        const auto type = in.read (4);
        const auto length = in.read (4);
        const auto chunkEnd = (int64_t) in.position + length + (length & 1);

        if (type == fourCC ("fmt "))
        {
            const auto tag = in.read (2);
            const auto channels = (int16_t) in.read (2);
            walk.declaredRate = in.read (4);
            in.read (4);
            in.skip (2);
            const auto bitsPerSample = (int16_t) in.read (2);
            walk.declaredBits = bitsPerSample;

            // For such sample sizes the reader divides by the sample rate, which can trap; for
            // thousands of channels it spends quadratic time naming them. Neither is ever a room.
            if (bitsPerSample < 0 || bitsPerSample > 64 || channels < 0 || channels > (int) audioguard::maxChannels)
                walk.hasUnusableFormat = true;

            if (isOggVorbisFormatTag (tag))
                break;
        }
        else if (type == fourCC ("data"))
        {
            walk.dataStart = in.position;
        }
        else if (isReaderMetadataChunk (type))
        {
            walk.metadataChunks.emplace_back (idOffset, length);
        }
        else if (chunkEnd <= (int64_t) in.position)
        {
            break;
        }

        in.setPosition (chunkEnd);
    }

    return walk;
}

// The same bytes with the reader's metadata chunks renamed, so that it skips them exactly as far as
// it would have read them. An empty chunk becomes an empty "Trkn", which the reader steps over
// harmlessly, because an empty chunk of an unknown kind would end its walk.
juce::MemoryBlock withoutReaderMetadata (ByteView bytes, const WaveReaderWalk& walk)
{
    juce::MemoryBlock copy (bytes.data, (size_t) bytes.size);
    auto* data = static_cast<char*> (copy.getData());

    for (const auto& [idOffset, length] : walk.metadataChunks)
        std::memcpy (data + idOffset, length > 0 ? "JUNK" : "Trkn", 4);

    return copy;
}

// Why the reader would not open what the walk let through: a sample size it cannot deliver (64-bit
// floating point, say), a rate of 0 Hz, or a broken file.
AudioFault refusalOf (const WaveReaderWalk& walk)
{
    const auto bits = walk.declaredBits;

    if (bits == 0)
        return AudioFault::unreadable;

    if (bits != 8 && bits != 16 && bits != 24 && bits != 32)
        return AudioFault::sampleFormat;

    if (! audioguard::isPlayableSampleRate (walk.declaredRate))
        return AudioFault::sampleRate;

    return AudioFault::unreadable;
}

} // namespace

AudioFault decodeWaveAudio (riff::ByteView bytes, const AudioLimits& limits, DecodedAudio& wave)
{
    const auto walk = walkLikeTheWaveReader (bytes);

    if (! walk.dataStart.has_value())
        return AudioFault::unreadable;

    if (walk.hasUnusableFormat)
        return AudioFault::sampleFormat;

    juce::MemoryBlock sanitised;
    auto source = bytes;

    if (! walk.metadataChunks.empty())
    {
        sanitised = withoutReaderMetadata (bytes, walk);
        source = { static_cast<const uint8_t*> (sanitised.getData()), sanitised.getSize() };
    }

    juce::WavAudioFormat wav;
    std::unique_ptr<juce::AudioFormatReader> reader (
        wav.createReaderFor (new juce::MemoryInputStream (source.data, (size_t) source.size, false), true));

    if (reader == nullptr)
        return refusalOf (walk);

    return audioguard::readChecked (*reader, audioguard::framesPresent (*reader, *walk.dataStart, source.size), limits,
                                    wave);
}

bool readWaveAudio (riff::ByteView bytes, DecodedAudio& wave)
{
    return decodeWaveAudio (bytes, {}, wave) == AudioFault::none;
}

bool readRoomAudio (riff::ByteView bytes, EkkoraData& room)
{
    DecodedAudio wave;

    if (! readWaveAudio (bytes, wave))
        return false;

    room.audio = std::move (wave.audio);
    room.sampleRate = wave.sampleRate;
    return true;
}
