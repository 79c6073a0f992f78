#include "AiffAudio.h"

#include "AudioReadGuard.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <cmath>
#include <cstring>
#include <optional>
#include <string>

using riff::ByteView;

namespace
{
constexpr uint64_t commonChunkMinimum = 18; // channels, frames, bits, 80-bit rate

uint32_t bigEndian32 (const uint8_t* p)
{
    return ((uint32_t) p[0] << 24) | ((uint32_t) p[1] << 16) | ((uint32_t) p[2] << 8) | (uint32_t) p[3];
}

int16_t bigEndian16 (const uint8_t* p)
{
    return (int16_t) (((uint16_t) p[0] << 8) | (uint16_t) p[1]);
}

bool hasId (const uint8_t* p, const char* id)
{
    return std::memcmp (p, id, 4) == 0;
}

struct ByteRange
{
    uint64_t start = 0;
    uint64_t length = 0;
};

// The chunks that matter, found by a walk over the bytes really there (the FORM size is not trusted);
// the last of each kind decides, as it does for the framework's reader.
struct AiffChunks
{
    bool isAiffC = false;
    std::optional<ByteRange> common;
    std::optional<ByteRange> sound; // the sample bytes, after SSND's offset and block size
    bool soundOffsetIsBroken = false;
};

std::optional<AiffChunks> walkAiffChunks (ByteView bytes)
{
    if (bytes.size < 12 || ! hasId (bytes.data, "FORM") || ! (hasId (bytes.data + 8, "AIFF") || hasId (bytes.data + 8, "AIFC")))
        return std::nullopt;

    AiffChunks chunks;
    chunks.isAiffC = hasId (bytes.data + 8, "AIFC");

    for (uint64_t offset = 12; offset + 8 <= bytes.size;)
    {
        const uint64_t length = bigEndian32 (bytes.data + offset + 4);
        const uint64_t start = offset + 8;
        const uint64_t present = juce::jmin (length, bytes.size - start);

        if (hasId (bytes.data + offset, "COMM"))
        {
            chunks.common = ByteRange { start, present };
        }
        else if (hasId (bytes.data + offset, "SSND") && present >= 8)
        {
            // The reader would start anywhere the offset points, before the chunk or past the file.
            const auto soundOffset = (uint64_t) bigEndian32 (bytes.data + start);
            chunks.soundOffsetIsBroken = soundOffset > present - 8;
            const auto soundStart = start + 8 + (chunks.soundOffsetIsBroken ? 0 : soundOffset);
            chunks.sound = ByteRange { soundStart, start + present - soundStart };
        }

        offset = start + length + (length & 1);
    }

    return chunks;
}

// The sample rate as stored: an 80-bit IEEE extended number.
double extendedRate (const uint8_t* p)
{
    const int exponent = ((p[0] & 0x7f) << 8) | p[1];
    const double mantissa = (double) bigEndian32 (p + 2) * 4294967296.0 + (double) bigEndian32 (p + 6);
    const double rate = std::ldexp (mantissa, exponent - 16383 - 63);
    return (p[0] & 0x80) != 0 ? -rate : rate;
}

struct CommonChunk
{
    int channels = 0;
    int bits = 0;
    double rate = 0.0;
    bool floatingPoint = false;
    bool encodingKnown = true;
};

CommonChunk readCommon (ByteView bytes, ByteRange range, bool isAiffC)
{
    const auto* p = bytes.data + range.start;
    CommonChunk common;
    common.channels = bigEndian16 (p);
    common.bits = bigEndian16 (p + 6);
    common.rate = extendedRate (p + 8);

    if (isAiffC && range.length >= commonChunkMinimum + 4)
    {
        const auto* encoding = p + commonChunkMinimum;
        common.floatingPoint = hasId (encoding, "fl32") || hasId (encoding, "FL32");
        common.encodingKnown = common.floatingPoint || hasId (encoding, "NONE") || hasId (encoding, "twos")
                               || hasId (encoding, "sowt");
    }

    return common;
}

AudioFault faultOf (const CommonChunk& common)
{
    if (! common.encodingKnown || common.channels < 1 || common.channels > (int) audioguard::maxChannels
        || ! audioguard::isReadableSampleSize (common.bits, common.floatingPoint))
        return AudioFault::sampleFormat;

    if (! audioguard::isPlayableSampleRate (common.rate))
        return AudioFault::sampleRate;

    return AudioFault::none;
}

void appendBigEndian32 (juce::MemoryBlock& block, uint32_t value)
{
    const uint8_t bytes[] { (uint8_t) (value >> 24), (uint8_t) (value >> 16), (uint8_t) (value >> 8), (uint8_t) value };
    block.append (bytes, 4);
}

// FORM, the file's own COMM chunk, then SSND with no offset holding the sample bytes present: the
// framework's reader needs COMM before SSND (it sizes frames from it) and meets nothing else.
juce::MemoryBlock cleanCopy (ByteView bytes, const AiffChunks& chunks)
{
    // Only AIFF-C names an encoding after the first 18 bytes; the reader would take whatever a plain
    // AIFF file has there for one.
    auto common = *chunks.common;
    common.length = chunks.isAiffC ? common.length : commonChunkMinimum;
    const auto sound = *chunks.sound;
    const auto commonPad = common.length & 1;
    juce::MemoryBlock copy;
    copy.append ("FORM", 4);
    appendBigEndian32 (copy, (uint32_t) (4 + 8 + common.length + commonPad + 16 + sound.length));
    copy.append (chunks.isAiffC ? "AIFC" : "AIFF", 4);
    copy.append ("COMM", 4);
    appendBigEndian32 (copy, (uint32_t) common.length);
    copy.append (bytes.data + common.start, (size_t) common.length);

    if (commonPad != 0)
        copy.append ("", 1);

    copy.append ("SSND", 4);
    appendBigEndian32 (copy, (uint32_t) (8 + sound.length));
    appendBigEndian32 (copy, 0);
    appendBigEndian32 (copy, 0);
    copy.append (bytes.data + sound.start, (size_t) sound.length);
    return copy;
}
} // namespace

AudioFault decodeAiffAudio (ByteView bytes, const AudioLimits& limits, DecodedAudio& aiff)
{
    const auto chunks = walkAiffChunks (bytes);

    if (! chunks.has_value() || ! chunks->common.has_value() || chunks->common->length < commonChunkMinimum
        || ! chunks->sound.has_value() || chunks->soundOffsetIsBroken)
        return AudioFault::unreadable;

    if (const auto fault = faultOf (readCommon (bytes, *chunks->common, chunks->isAiffC)); fault != AudioFault::none)
        return fault;

    // Past 4 GB no size field can say where the sound ends; such a file is never an impulse response.
    if (chunks->sound->length > 0xffff0000u)
        return AudioFault::tooLong;

    const auto copy = cleanCopy (bytes, *chunks);
    const auto soundStart = copy.getSize() - (size_t) chunks->sound->length;
    juce::AiffAudioFormat aiffFormat;
    std::unique_ptr<juce::AudioFormatReader> reader (
        aiffFormat.createReaderFor (new juce::MemoryInputStream (copy.getData(), copy.getSize(), false), true));

    if (reader == nullptr)
        return AudioFault::unreadable;

    return audioguard::readChecked (*reader, audioguard::framesPresent (*reader, soundStart, copy.getSize()), limits, aiff);
}
