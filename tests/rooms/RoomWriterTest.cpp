// The room file writer: the canonical layout and the metadata text, held to the format's own bytes.

#include "ParseOutcome.h"

#include "EkkoraStarter.h"
#include "dsp/RoomAnalysis.h"
#include "rooms/RoomFileLayout.h"
#include "rooms/RoomMetadataText.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace roombytes;

namespace
{
// Copies the writer's bytes into a string so they compare directly with strings built by the
// roombytes helpers.
std::string textOf (const std::vector<std::uint8_t>& bytes)
{
    return { bytes.begin(), bytes.end() };
}

// The "ekrm" chunk's text of a room file as stored, padding included.
std::string storedMetadata (const juce::MemoryBlock& file)
{
    const auto* data = static_cast<const uint8_t*> (file.getData());

    // Chunks begin after the 12-byte RIFF header. Each has a 4-byte id and a little-endian 32-bit
    // length, and an odd length is followed by a pad byte, so a 5-byte chunk moves the offset by 8
    // + 5 + 1 = 14.
    for (size_t offset = 12; offset + 8 <= file.getSize();)
    {
        const auto length = (size_t) data[offset + 4] | ((size_t) data[offset + 5] << 8) | ((size_t) data[offset + 6] << 16)
                            | ((size_t) data[offset + 7] << 24);

        if (std::memcmp (data + offset, "ekrm", 4) == 0)
            return { reinterpret_cast<const char*> (data + offset + 8), length };

        offset += 8 + length + (length & 1);
    }

    return {};
}

roomfile::RoomDescription describedAsStored (const EkkoraData& room, const juce::var& json)
{
    // Rebuilds the description from the parsed record, taking created, the capture method and the
    // first band's status from the raw JSON, because EkkoraData holds none of them.
    roomfile::RoomDescription description;
    description.name = room.name.toStdString();
    description.creator = room.creator.toStdString();
    description.type = room.type.toStdString();
    description.created = json.getProperty ("created", {}).toString().toStdString();
    description.captureMethod = json.getProperty ("capture", {}).getProperty ("method", {}).toString().toStdString();
    description.bandStatus = json.getProperty ("bands", {})[0].getProperty ("status", {}).toString().toStdString();
    description.grade = room.grade.toStdString();
    description.starter = room.starter;
    description.kind = room.kind.toStdString();
    description.credit = room.credit.toStdString();
    return description;
}
} // namespace

// The starters were written by the synthesizer: analysing a starter's own audio again and writing it
// with the same description must give the file back byte for byte, metadata text included (key order,
// six-digit numbers, the space after odd-length text).
TEST (RoomWriter, WritesEveryStarterRoomBackByteForByte)
{
    // Each starter resource embedded in EkkoraStarter is parsed, analysed again and written back.
    for (int i = 0; i < EkkoraStarter::namedResourceListSize; ++i)
    {
        SCOPED_TRACE (EkkoraStarter::originalFilenames[i]);
        int size = 0;
        const auto* data = EkkoraStarter::getNamedResource (EkkoraStarter::namedResourceList[i], size);
        const juce::MemoryBlock file (data, (size_t) size);
        EkkoraData room;
        juce::String error;
        ASSERT_TRUE (parseEkkora (file, room, error)) << error;

        // Only channel 0 is taken and written as one channel, so the byte comparison below also
        // requires each starter to be mono.
        const auto* samples = room.audio.getReadPointer (0);
        const std::vector<float> audio (samples, samples + room.audio.getNumSamples());
        const auto json = juce::JSON::parse (juce::String::fromUTF8 (storedMetadata (file).c_str()));
        // analyseRoom takes a source text that the record does not keep, so it is read from the
        // stored first band.
        const auto source = json["bands"][0]["source"].toString().toStdString();
        const auto analysis = ekkora::analyseRoom ({ audio.begin(), audio.end() }, room.sampleRate, source);
        const auto text = roomfile::metadataText (describedAsStored (room, json), analysis);
        const auto written = roomfile::composeRoomFile ({ audio }, (std::uint32_t) room.sampleRate, text);

        // A 301-byte text must be stored as 302 bytes, the last of them a space.
        EXPECT_EQ (text + (text.size() % 2 == 1 ? " " : ""), storedMetadata (file));
        EXPECT_TRUE (juce::MemoryBlock (written.data(), written.size()) == file);
    }
}

TEST (RoomWriter, MonoFollowsTheCanonicalLayout)
{
    const auto samples = ramp (37);

    for (const std::string json : { minimalJson(), minimalJson (R"("type":"eq")") })
    {
        SCOPED_TRACE (json);
        // composeRoomFile must produce exactly the bytes canonicalRoom builds for the same text,
        // samples and 44100 Hz rate.
        EXPECT_EQ (textOf (roomfile::composeRoomFile ({ samples }, 44100, json)), canonicalRoom (json, samples, 44100));
    }
}

TEST (RoomWriter, StereoIsInterleavedAndReadsBackAsTwoChannels)
{
    const auto left = ramp (50);
    std::vector<float> right (left.rbegin(), left.rend());
    const auto bytes = textOf (roomfile::composeRoomFile ({ left, right }, 96000, minimalJson()));

    // fmt: two channels, 8-byte frames, 768000 bytes a second.
    EXPECT_EQ (bytes.substr (22, 2), le16 (2));
    // 96000 frames a second times 8 bytes a frame.
    EXPECT_EQ (bytes.substr (28, 4), le32 (96000 * 8));
    EXPECT_EQ (bytes.substr (32, 2), le16 (8));
    // Offset 46 holds the frame count, 50, not the 100 samples across both channels.
    EXPECT_EQ (bytes.substr (46, 4), le32 (50));

    const auto outcome = parse (bytes);
    ASSERT_TRUE (outcome.ok) << outcome.error;
    ASSERT_EQ (outcome.room.audio.getNumChannels(), 2);
    ASSERT_EQ (outcome.room.audio.getNumSamples(), 50);
    EXPECT_EQ (outcome.room.sampleRate, 96000.0);

    for (int i = 0; i < 50; ++i)
    {
        EXPECT_EQ (outcome.room.audio.getSample (0, i), left[(size_t) i]);
        EXPECT_EQ (outcome.room.audio.getSample (1, i), right[(size_t) i]);
    }
}

TEST (RoomWriter, WritesNothingItCannotLayOut)
{
    const std::vector<float> some (10, 0.5f), fewer (9, 0.5f);
    // composeRoomFile returns an empty vector rather than a partial file when there is no channel,
    // more than two, or channels of unequal length.
    const std::pair<const char*, std::vector<std::vector<float>>> cases[] = {
        { "no channel", {} },
        { "three channels", { some, some, some } },
        { "channels of unequal length", { some, fewer } },
    };

    for (const auto& [what, channels] : cases)
    {
        SCOPED_TRACE (what);
        EXPECT_TRUE (roomfile::composeRoomFile (channels, 48000, minimalJson()).empty());
    }
}

TEST (RoomWriter, NumbersHaveSixSignificantDigitsAndNeverANameJsonLacks)
{
    // Numbers keep at most six significant digits and switch to exponent form for large or small
    // magnitudes, so 123456789 becomes 1.23457e+08; -0, NaN and infinity all become "0", since
    // JSON has no text for NaN or infinity.
    const std::pair<double, const char*> cases[] = {
        { 0.5, "0.5" },           { 1.0, "1" },
        { -0.0, "0" },            { 1.23456789, "1.23457" },
        { 123456789.0, "1.23457e+08" }, { 0.0000123456, "1.23456e-05" },
        { -42.25, "-42.25" },     { std::numeric_limits<double>::quiet_NaN(), "0" },
        { std::numeric_limits<double>::infinity(), "0" },
    };

    for (const auto& [number, text] : cases)
        EXPECT_EQ (roomfile::formatNumber (number), text) << number;
}

TEST (RoomWriter, MetadataKeepsTheFormatsKeyOrderAndAnyNameReadsBack)
{
    ekkora::RoomAnalysis analysis;
    // Band 0 says "measured" and band 1 has no status; description.bandStatus must replace both.
    analysis.bands.resize (2);
    analysis.bands[0].band = "500";
    analysis.bands[0].status = "measured";
    analysis.bands[1].band = "1k";
    analysis.taps = { { 0.001, 1.0 } };
    analysis.tone = { { 20.0, -3.0 } };

    roomfile::RoomDescription description;
    // The name mixes a quote, a backslash, a newline, a control byte and a non-ASCII letter, each
    // of which the writer must escape or pass through so that the JSON parses back to the same
    // name.
    description.name = "Hall \"B\"\\ \n\x01 Große";
    description.bandStatus = "analyzed";
    description.kind = "imported";

    const auto text = roomfile::metadataText (description, analysis);
    const auto json = juce::JSON::parse (juce::String::fromUTF8 (text.c_str()));
    ASSERT_TRUE (json.isObject()) << text;

    const juce::StringArray order { "format", "version", "name", "creator", "type", "created", "rt60_mid", "bands",
                                    "taps", "tone", "capture", "grade", "starter", "kind", "credit" };
    // The properties are checked in the order they appear in the text, so the loop checks the
    // writer's key order, and the count check rules out extra keys.
    const auto& properties = json.getDynamicObject()->getProperties();
    ASSERT_EQ (properties.size(), order.size());

    for (int i = 0; i < order.size(); ++i)
        EXPECT_EQ (properties.getName (i).toString(), order[i]);

    EXPECT_EQ (json["name"].toString(), juce::String::fromUTF8 (description.name.c_str()));
    EXPECT_EQ (json["bands"][0]["status"].toString(), "analyzed");
    EXPECT_EQ (json["bands"][1]["status"].toString(), "analyzed");
    // The newline in the name must be written as an escape, leaving no raw line break anywhere in
    // the text.
    EXPECT_EQ (text.find ('\n'), std::string::npos);

    // The text is wrapped in a complete file and read back by parseEkkora, so the reader must
    // accept what the writer produces.
    const auto outcome = parse (textOf (roomfile::composeRoomFile ({ ramp (8) }, 48000, text)));
    ASSERT_TRUE (outcome.ok) << outcome.error;
    EXPECT_EQ (outcome.room.name, juce::String::fromUTF8 (description.name.c_str()));
    EXPECT_EQ (outcome.room.kind, "imported");
}
