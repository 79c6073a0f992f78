#include "RoomFile.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace
{
const char* const notARoomFileMessage = "This isn't a Ekkora file.";
const char* const noRoomInsideMessage = "This file has no Ekkora room inside it.";
const char* const unreadableAudioMessage = "The room's audio couldn't be read.";

struct ByteView
{
    const uint8_t* data = nullptr;
    uint64_t size = 0;
};

uint32_t littleEndian32 (const uint8_t* p)
{
    return (uint32_t) p[0] | ((uint32_t) p[1] << 8) | ((uint32_t) p[2] << 16) | ((uint32_t) p[3] << 24);
}

uint32_t fourCC (const char* id)
{
    return littleEndian32 (reinterpret_cast<const uint8_t*> (id));
}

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

    for (uint64_t offset = 12; offset + 8 <= bytes.size;)
    {
        const uint64_t length = littleEndian32 (bytes.data + offset + 4);

        if (littleEndian32 (bytes.data + offset) == fourCC ("ekrm") && offset + 8 + length <= bytes.size)
            last = ByteRange { offset + 8, length };

        offset += 8 + length + (length & 1);
    }

    return last;
}

size_t wellFormedUtf8SequenceLength (const uint8_t* p, size_t remaining)
{
    const auto lead = p[0];

    if (lead < 0x80)
        return 1;

    size_t length = 0;
    uint8_t lowest = 0x80, highest = 0xbf; // allowed range of the second byte: no overlongs, surrogates or > U+10FFFF

    if (lead >= 0xc2 && lead <= 0xdf)       length = 2;
    else if (lead == 0xe0)                  { length = 3; lowest = 0xa0; }
    else if (lead >= 0xe1 && lead <= 0xef)  { length = 3; highest = lead == 0xed ? 0x9f : 0xbf; }
    else if (lead == 0xf0)                  { length = 4; lowest = 0x90; }
    else if (lead >= 0xf1 && lead <= 0xf3)  length = 4;
    else if (lead == 0xf4)                  { length = 4; highest = 0x8f; }
    else                                    return 0;

    if (remaining < length || p[1] < lowest || p[1] > highest)
        return 0;

    for (size_t i = 2; i < length; ++i)
        if (p[i] < 0x80 || p[i] > 0xbf)
            return 0;

    return length;
}

// Malformed sequences become U+FFFD so that the JSON reader only ever sees well-formed UTF-8.
// The text ends at the first NUL byte.
std::string metadataText (const uint8_t* bytes, uint64_t length)
{
    std::string text;
    text.reserve ((size_t) length);

    for (uint64_t i = 0; i < length && bytes[i] != 0;)
    {
        if (const auto sequence = wellFormedUtf8SequenceLength (bytes + i, (size_t) (length - i)))
        {
            text.append (reinterpret_cast<const char*> (bytes + i), sequence);
            i += sequence;
        }
        else
        {
            text.append ("\xef\xbf\xbd");
            ++i;
        }
    }

    return text;
}

// JUCE's JSON parser recurses once per nesting level and looks members up linearly, and it ignores
// whatever follows the top-level value. This strict, iterative check runs first, so that only text
// that is one JSON object of bounded shape followed by white space reaches it.
class JsonObjectCheck
{
public:
    static constexpr size_t maxDepth = 128;
    static constexpr size_t maxMembersPerObject = 10000;

    explicit JsonObjectCheck (std::string_view textToCheck) : text (textToCheck) {}

    bool isBoundedObject()
    {
        skipWhitespace();

        if (! at ('{') || ! value())
            return false;

        skipWhitespace();
        return position == text.size();
    }

private:
    struct Container
    {
        bool isObject;
        size_t members;
    };

    enum class Next { value, done, fail };

    std::string_view text;
    size_t position = 0;
    std::vector<Container> open;

    bool at (char c) const { return position < text.size() && text[position] == c; }
    bool atDigit() const { return position < text.size() && text[position] >= '0' && text[position] <= '9'; }

    void skipWhitespace()
    {
        while (at (' ') || at ('\t') || at ('\n') || at ('\r'))
            ++position;
    }

    bool value()
    {
        for (;;)
        {
            skipWhitespace();
            auto next = Next::fail;

            if (at ('{') || at ('['))
                next = openContainer();
            else if (scalar())
                next = afterValue();

            if (next != Next::value)
                return next == Next::done;
        }
    }

    Next openContainer()
    {
        if (open.size() >= maxDepth)
            return Next::fail;

        const bool isObject = text[position++] == '{';
        open.push_back ({ isObject, 0 });
        skipWhitespace();

        if (at (isObject ? '}' : ']'))
        {
            ++position;
            open.pop_back();
            return afterValue();
        }

        return isObject && ! memberName() ? Next::fail : Next::value;
    }

    Next afterValue()
    {
        while (! open.empty())
        {
            skipWhitespace();
            const bool isObject = open.back().isObject;

            if (at (','))
            {
                ++position;
                return isObject && ! memberName() ? Next::fail : Next::value;
            }

            if (! at (isObject ? '}' : ']'))
                return Next::fail;

            ++position;
            open.pop_back();
        }

        return Next::done;
    }

    bool memberName()
    {
        if (++open.back().members > maxMembersPerObject)
            return false;

        skipWhitespace();

        if (! string())
            return false;

        skipWhitespace();

        if (! at (':'))
            return false;

        ++position;
        return true;
    }

    bool scalar()
    {
        if (at ('"'))
            return string();

        if (at ('-') || atDigit())
            return number();

        return literal ("true") || literal ("false") || literal ("null");
    }

    bool literal (std::string_view word)
    {
        if (text.substr (position, word.size()) != word)
            return false;

        position += word.size();
        return true;
    }

    bool string()
    {
        if (! at ('"'))
            return false;

        for (++position; position < text.size(); ++position)
        {
            const auto c = (unsigned char) text[position];

            if (c == '"')
            {
                ++position;
                return true;
            }

            if (c < 0x20 || (c == '\\' && ! escape()))
                return false;
        }

        return false;
    }

    bool escape()
    {
        if (++position >= text.size())
            return false;

        if (std::string_view ("\"\\/bfnrt").find (text[position]) != std::string_view::npos)
            return true;

        if (text[position] != 'u')
            return false;

        for (int i = 0; i < 4; ++i)
            if (++position >= text.size() || ! std::isxdigit ((unsigned char) text[position]))
                return false;

        return true;
    }

    bool digits()
    {
        if (! atDigit())
            return false;

        while (atDigit())
            ++position;

        return true;
    }

    bool number()
    {
        if (at ('-'))
            ++position;

        if (at ('0'))
            ++position;
        else if (! digits())
            return false;

        if (at ('.'))
        {
            ++position;

            if (! digits())
                return false;
        }

        if (at ('e') || at ('E'))
        {
            ++position;

            if (at ('+') || at ('-'))
                ++position;

            if (! digits())
                return false;
        }

        return true;
    }
};

juce::var metadataObject (ByteView bytes, ByteRange chunk)
{
    const auto text = metadataText (bytes.data + chunk.start, chunk.length);

    if (text.size() > (size_t) std::numeric_limits<int>::max() || ! JsonObjectCheck (text).isBoundedObject())
        return {};

    juce::var parsed;

    if (juce::JSON::parse (juce::String::fromUTF8 (text.data(), (int) text.size()), parsed).failed()
        || ! parsed.isObject())
        return {};

    return parsed;
}

juce::var findMetadataObject (ByteView bytes)
{
    if (const auto chunk = findLastCompleteMetadataChunk (bytes))
        return metadataObject (bytes, *chunk);

    return {};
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
    if (! (isNumber (v) || v.isBool() || v.isString()))
        return 0.0;

    const auto number = (double) v;
    return std::isfinite (number) ? number : 0.0;
}

bool flagOf (const juce::var& v)
{
    if (v.isBool())
        return (bool) v;

    return isNumber (v) && numberOf (v) != 0.0;
}

std::vector<std::pair<double, double>> tapsOf (const juce::var& v)
{
    std::vector<std::pair<double, double>> taps;

    if (const auto* elements = v.getArray())
        for (const auto& element : *elements)
            taps.emplace_back (numberOf (element.getProperty ("t", {})), numberOf (element.getProperty ("g", {})));

    return taps;
}

std::vector<std::pair<double, double>> toneOf (const juce::var& v)
{
    std::vector<std::pair<double, double>> tone;

    if (const auto* elements = v.getArray())
        for (const auto& element : *elements)
            if (const auto* point = element.getArray(); point != nullptr && point->size() >= 2)
                tone.emplace_back (numberOf (point->getReference (0)), numberOf (point->getReference (1)));

    return tone;
}

juce::String normalisedType (const juce::String& type)
{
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
    room.rt60Mid = numberOf (json.getProperty ("rt60_mid", {}));
    room.taps = tapsOf (json.getProperty ("taps", {}));
    room.tone = toneOf (json.getProperty ("tone", {}));
}

constexpr unsigned int maxChannels = 1024;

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
            in.read (4);
            in.read (4);
            in.skip (2);
            const auto bitsPerSample = (int16_t) in.read (2);

            // For such sample sizes the reader divides by the sample rate, which can trap; for
            // thousands of channels it spends quadratic time naming them. Neither is ever a room.
            if (bitsPerSample < 0 || bitsPerSample > 64 || channels < 0 || channels > (int) maxChannels)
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

bool hasReadableSampleFormat (const juce::AudioFormatReader& reader)
{
    const auto bits = reader.bitsPerSample;
    const bool wholeBytes = bits == 8 || bits == 16 || bits == 24 || bits == 32;

    return wholeBytes && (bits == 32 || ! reader.usesFloatingPointData) && reader.numChannels >= 1
           && reader.numChannels <= maxChannels;
}

// Every room is resampled to the session rate when it is built, so a file claiming 1 Hz would ask
// for tens of thousands of output samples per frame it holds. Real captures lie far inside this.
bool hasPlayableSampleRate (const juce::AudioFormatReader& reader)
{
    return reader.sampleRate >= 8000.0 && reader.sampleRate <= 768000.0;
}

bool allSamplesFinite (const juce::AudioBuffer<float>& audio)
{
    for (int channel = 0; channel < audio.getNumChannels(); ++channel)
    {
        const auto* samples = audio.getReadPointer (channel);

        for (int i = 0; i < audio.getNumSamples(); ++i)
            if (! std::isfinite (samples[i]))
                return false;
    }

    return true;
}

// The reader trusts the declared size of "data"; only the frames really present are read.
juce::int64 framesPresent (const juce::AudioFormatReader& reader, uint64_t dataStart, uint64_t totalSize)
{
    const auto bytesPerFrame = (uint64_t) reader.numChannels * reader.bitsPerSample / 8;
    const auto present = (juce::int64) ((totalSize - juce::jmin (dataStart, totalSize)) / bytesPerFrame);
    return juce::jmin (reader.lengthInSamples, present);
}

bool readAudio (ByteView bytes, EkkoraData& room)
{
    const auto walk = walkLikeTheWaveReader (bytes);

    if (! walk.dataStart.has_value() || walk.hasUnusableFormat)
        return false;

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

    if (reader == nullptr || ! hasReadableSampleFormat (*reader) || ! hasPlayableSampleRate (*reader))
        return false;

    const auto frames = framesPresent (*reader, *walk.dataStart, source.size);

    if (frames <= 0 || frames > std::numeric_limits<int>::max())
        return false;

    const int channels = reader->numChannels >= 2 ? 2 : 1;
    room.audio.setSize (channels, (int) frames);

    if (! reader->read (&room.audio, 0, (int) frames, 0, true, channels == 2) || ! allSamplesFinite (room.audio))
        return false;

    room.sampleRate = reader->sampleRate;
    return true;
}
} // namespace

bool parseEkkora (const juce::MemoryBlock& bytes, EkkoraData& room, juce::String& error)
{
    room = EkkoraData {};
    const ByteView view { static_cast<const uint8_t*> (bytes.getData()), bytes.getSize() };

    if (! hasRiffWaveHeader (view))
    {
        error = notARoomFileMessage;
        return false;
    }

    const auto metadata = findMetadataObject (view);

    if (textOf (metadata.getProperty ("format", {})) != "ekkora")
    {
        error = noRoomInsideMessage;
        return false;
    }

    EkkoraData parsed;

    if (! readAudio (view, parsed))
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
