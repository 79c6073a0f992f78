/*
 * Reads a room: a RIFF WAVE file whose audio is the room's sound and whose last complete "ekrm"
 * chunk holds JSON metadata. parseEkkora checks the header, requires the metadata's "format" to be
 * "ekkora", decodes the audio, and only then copies the metadata fields in, clamping rt60, taps
 * and tone to the roomlimits ranges. Each failure sets one of three error messages and leaves a
 * default room.
 */
#include "RoomFile.h"

#include "MetadataJson.h"
#include "MetadataLimits.h"
#include "RiffBytes.h"
#include "RoomAudio.h"

#include <optional>

using riff::ByteView;
using riff::fourCC;
using riff::littleEndian32;

namespace
{
const char* const notARoomFileMessage = "This isn't a Ekkora file.";
const char* const noRoomInsideMessage = "This file has no Ekkora room inside it.";
const char* const unreadableAudioMessage = "The room's audio couldn't be read.";

bool hasRiffWaveHeader (ByteView bytes)
{
    return bytes.size >= 12 && littleEndian32 (bytes.data) == fourCC ("RIFF")
           && littleEndian32 (bytes.data + 8) == fourCC ("WAVE");
}

struct ByteRange
{
    uint64_t start = 0;
    uint64_t length = 0;
};

// The walk ignores the RIFF size field on purpose; 64-bit offsets let a huge declared size end the
// walk instead of wrapping around.
std::optional<ByteRange> findLastCompleteMetadataChunk (ByteView bytes)
{
    std::optional<ByteRange> last;

    // Chunks are padded to even lengths: an "ekrm" chunk of length 5 at offset 12 has content at
    // 20..25, and the next header is at 12+8+5+1 = 26.
    for (uint64_t offset = 12; offset + 8 <= bytes.size;)
    {
        const uint64_t length = littleEndian32 (bytes.data + offset + 4);

        // A later complete chunk replaces an earlier one; a chunk claiming more bytes than remain
        // is skipped, and its length moves the offset past the end, which ends the walk.
        if (littleEndian32 (bytes.data + offset) == fourCC ("ekrm") && offset + 8 + length <= bytes.size)
            last = ByteRange { offset + 8, length };

        offset += 8 + length + (length & 1);
    }

    return last;
}

bool isNumber (const juce::var& v)
{
    return v.isInt() || v.isInt64() || v.isDouble();
}

juce::String textOf (const juce::var& v)
{
    if (v.isString() || isNumber (v))
        return v.toString();

    if (v.isBool())
        return (bool) v ? "true" : "false";

    return {};
}

double numberOf (const juce::var& v)
{
    // Strings go through juce::var's own conversion; arrays, objects and void give 0.
    if (! (isNumber (v) || v.isBool() || v.isString()))
        return 0.0;

    const auto number = (double) v;
    return std::isfinite (number) ? number : 0.0;
}

double numberWithin (const juce::var& v, double low, double high)
{
    return juce::jlimit (low, high, numberOf (v));
}

bool flagOf (const juce::var& v)
{
    if (v.isBool())
        return (bool) v;

    // Strings count as false even when they read "true"; numbers count when nonzero.
    return isNumber (v) && numberOf (v) != 0.0;
}

std::vector<std::pair<double, double>> tapsOf (const juce::var& v)
{
    std::vector<std::pair<double, double>> taps;

    // Time is clamped to 0..8.5 s and gain to -1..1, so {"t":12,"g":-3} gives (8.5, -1); a missing
    // field reads as 0.
    if (const auto* elements = v.getArray())
        for (const auto& element : *elements)
            taps.emplace_back (numberWithin (element.getProperty ("t", {}), 0.0, roomlimits::latestTap),
                               numberWithin (element.getProperty ("g", {}), -roomlimits::strongestTapGain,
                                             roomlimits::strongestTapGain));

    return taps;
}

std::vector<std::pair<double, double>> toneOf (const juce::var& v)
{
    std::vector<std::pair<double, double>> tone;

    if (const auto* elements = v.getArray())
        for (const auto& element : *elements)
            if (const auto* point = element.getArray(); point != nullptr && point->size() >= 2)
                tone.emplace_back (numberWithin (point->getReference (0), 0.0, roomlimits::highestToneFrequency),
                                   numberWithin (point->getReference (1), -roomlimits::loudestToneLevel,
                                                 roomlimits::loudestToneLevel));

    return tone;
}

juce::String normalisedType (const juce::String& type)
{
    // Any other or missing type, "Delay" included, becomes "reverb".
    return type == "delay" || type == "eq" ? type : juce::String ("reverb");
}

void readMetadata (const juce::var& json, EkkoraData& room)
{
    room.name = textOf (json.getProperty ("name", {}));
    room.creator = textOf (json.getProperty ("creator", {}));
    room.type = normalisedType (textOf (json.getProperty ("type", {})));
    room.grade = textOf (json.getProperty ("grade", {}));
    room.starter = flagOf (json.getProperty ("starter", {}));
    room.kind = textOf (json.getProperty ("kind", {}));
    room.credit = textOf (json.getProperty ("credit", {}));
    room.rt60Mid = numberWithin (json.getProperty ("rt60_mid", {}), 0.0, roomlimits::longestRt60);
    room.taps = tapsOf (json.getProperty ("taps", {}));
    room.tone = toneOf (json.getProperty ("tone", {}));
}
} // namespace

juce::var roomMetadataObject (const juce::MemoryBlock& bytes)
{
    const ByteView view { static_cast<const uint8_t*> (bytes.getData()), bytes.getSize() };

    if (const auto chunk = findLastCompleteMetadataChunk (view))
        return parseMetadataObject (view.data + chunk->start, chunk->length);

    return {};
}

bool parseEkkora (const juce::MemoryBlock& bytes, EkkoraData& room, juce::String& error)
{
    room = EkkoraData {};
    const ByteView view { static_cast<const uint8_t*> (bytes.getData()), bytes.getSize() };

    if (! hasRiffWaveHeader (view))
    {
        error = notARoomFileMessage;
        return false;
    }

    const auto metadata = roomMetadataObject (bytes);

    // A missing chunk or unparseable metadata gives a void var, whose property reads as empty text
    // and fails this test.
    if (textOf (metadata.getProperty ("format", {})) != "ekkora")
    {
        error = noRoomInsideMessage;
        return false;
    }

    // The room is built in a separate value and moved into the output only after every step has
    // succeeded.
    EkkoraData parsed;

    if (! readRoomAudio (view, parsed))
    {
        error = unreadableAudioMessage;
        return false;
    }

    readMetadata (metadata, parsed);
    parsed.fileBytes = bytes;
    parsed.valid = true;
    room = std::move (parsed);
    return true;
}
