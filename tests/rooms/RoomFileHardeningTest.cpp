// Hostile and broken room files: each gets one of the reader's messages, or the frames it really
// holds, and never a crash, a hang or an allocation sized by a number in the file.

#include "ParseOutcome.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace roombytes;

namespace
{
// ASSERT stops at the first mismatch. Channel 0 is compared exactly, sample for sample, against
// the floats that were written.
void expectFrames (const Outcome& outcome, const std::vector<float>& samples, size_t frames)
{
    ASSERT_TRUE (outcome.ok) << outcome.error;
    ASSERT_EQ (outcome.room.audio.getNumSamples(), (int) frames);

    for (size_t i = 0; i < frames; ++i)
        ASSERT_EQ (outcome.room.audio.getSample (0, (int) i), samples[i]) << "frame " << i;
}

// Unlike fmt, the byte rate is taken as given, so the cases can combine inconsistent fields. The
// block align is cut to 16 bits by le16.
std::string rawFmt (uint32_t tag, uint32_t channels, uint32_t rate, uint32_t byteRate, uint32_t bits)
{
    return chunk ("fmt ", le16 (tag) + le16 (channels) + le32 (rate) + le32 (byteRate) + le16 (channels * bits / 8)
                              + le16 (bits) + le16 (0));
}

// The JSON has no "version" member; ModestNestingStillParses shows a room reads without one.
std::string withMember (const std::string& valueText)
{
    return R"({"format":"ekkora","name":"Deep","x":)" + valueText + "}";
}

// The reader of the framework parses these chunk kinds itself, sized by their declared lengths.
const char* const readerMetadataIds[] = { "bext", "smpl", "inst", "INST", "cue ", "axml", "iXML", "LIST", "acid", "Trkn" };
} // namespace

TEST (RoomFileHardening, DeclaredDataSizeBeyondTheFileReadsOnlyTheFramesPresent)
{
    const auto samples = ramp (256);
    // 256 floats take 1024 bytes, so even 1028 declares one frame more than is present. The three
    // trailing bytes never complete a frame, and every case expects all 256 frames.
    const uint32_t declaredSizes[] = { 2000000000u, 0x7fffffffu, 0xfffffff0u, 0xfffffffeu, 0xffffffffu, 1028u };

    for (const auto declared : declaredSizes)
    {
        for (const std::string& trailing : { std::string(), std::string ("\x01\x02\x03", 3) })
        {
            SCOPED_TRACE (declared);
            const auto bytes = riff (floatFmt() + ekrm (minimalJson()) + chunkDeclaring ("data", declared, floatSamples (samples) + trailing));
            expectFrames (parse (bytes), samples, samples.size());
        }
    }
}

TEST (RoomFileHardening, EveryTruncationGivesAMessageOrTheWholeFramesPresent)
{
    const auto samples = ramp (40);
    const auto json = minimalJson (R"("type":"eq")");
    // 12 is the RIFF header: magic, size and form type. Adding the fmt, fact and ekrm chunks gives
    // the point where the metadata ends. dataStart then adds the data chunk's 8-byte header.
    const auto metadataEnd = 12 + floatFmt().size() + fact (40).size() + ekrm (json).size();
    const auto dataStart = metadataEnd + 8;
    const auto room = canonicalRoom (json, samples);

    for (size_t length = 0; length < room.size(); ++length)
    {
        SCOPED_TRACE (length);
        const auto outcome = parse (room.substr (0, length));

        // For example, cutting at dataStart + 7 leaves one whole float, and the partial second
        // float is discarded.
        if (length < 12)
            EXPECT_EQ (outcome.error, notARoomFile);
        else if (length < metadataEnd)
            EXPECT_EQ (outcome.error, noRoomInside);
        else if (length < dataStart + 4)
            EXPECT_EQ (outcome.error, unreadableAudio);
        else
            expectFrames (outcome, samples, (length - dataStart) / 4);
    }
}

TEST (RoomFileHardening, ChunksTheWaveReaderParsesItselfCannotMakeItAllocateOrSpin)
{
    const auto samples = ramp (32);
    const auto front = floatFmt() + ekrm (minimalJson());
    const auto audio = data (floatSamples (samples));
    // As a LIST this is an "adtl" list whose one entry declares a size far past its end.
    const auto payload = std::string ("adtl") + "labl" + le32 (0xfffffff0u) + "abcd";

    for (const auto* id : readerMetadataIds)
    {
        SCOPED_TRACE (id);
        // The oversized chunk after the RIFF body, the same chunk at its true size before data,
        // and an empty one must all leave the 32 frames readable.
        expectFrames (parse (riff (front + audio) + chunkDeclaring (id, 0xfffffff0u, payload)), samples, samples.size());
        expectFrames (parse (riff (front + chunk (id, payload) + audio)), samples, samples.size());
        expectFrames (parse (riff (front + chunk (id, "") + audio)), samples, samples.size());

        // The reader jumps to the declared end and never meets "data"; that is all that happens.
        const auto outcome = parse (riff (front + chunkDeclaring (id, 0xfffffff0u, payload) + audio));
        EXPECT_EQ (outcome.error, unreadableAudio);
    }
}

TEST (RoomFileHardening, UnknownEmptyChunkEndsTheReadersWalkButNotTheMetadataWalk)
{
    // The empty JUNK chunk sits between fmt and ekrm. Metadata is still found, so the message is
    // about the audio and not "no room inside".
    const auto outcome = parse (riff (floatFmt() + chunk ("JUNK", "") + ekrm (minimalJson()) + data (floatSamples (ramp (8)))));
    EXPECT_EQ (outcome.error, unreadableAudio);
}

TEST (RoomFileHardening, SampleFormatsTheReaderCannotDeliverAreUnreadable)
{
    const auto meta = ekrm (minimalJson());
    const auto someBytes = std::string (16384, '\x11');
    // Each case is a fmt the reader cannot deliver. All must fail with the audio message, with 16
    // KB of sample bytes present.
    const std::pair<const char*, std::string> formats[] = {
        { "zero bits", rawFmt (1, 1, 8000, 0, 0) },
        { "12 bits", rawFmt (1, 1, 8000, 12000, 12) },
        { "7 bits", rawFmt (1, 2, 8000, 8000, 7) },
        { "40 bits", rawFmt (1, 1, 8000, 40000, 40) },
        { "64-bit integers", rawFmt (1, 1, 8000, 64000, 64) },
        { "16-bit floats", rawFmt (3, 1, 8000, 16000, 16) },
        { "64-bit floats", rawFmt (3, 1, 8000, 64000, 64) },
        { "zero channels", rawFmt (3, 0, 8000, 0, 32) },
        { "channel count with the sign bit set", rawFmt (3, 0xffff, 8000, 32000, 32) },
        { "frames wider than the reader's scratch buffer", rawFmt (3, 2000, 8000, 64000000, 32) },
        { "zero sample rate", rawFmt (3, 1, 0, 0, 32) },
        { "bits with the sign bit set, rate -1, byte rate INT_MIN", rawFmt (1, 1, 0xffffffffu, 0x80000000u, 0xffff) },
        { "bits above 64, rate -1, byte rate INT_MIN", rawFmt (1, 1, 0xffffffffu, 0x80000000u, 65) },
        { "fmt chunk of four bytes", chunk ("fmt ", le16 (3) + le16 (1)) },
    };

    for (const auto& [what, format] : formats)
    {
        SCOPED_TRACE (what);
        const auto outcome = parse (riff (format + meta + data (someBytes)));
        EXPECT_FALSE (outcome.ok);
        EXPECT_EQ (outcome.error, unreadableAudio);
    }
}

TEST (RoomFileHardening, SamplesThatAreNotFiniteAreUnreadable)
{
    for (const auto bad : { std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                            -std::numeric_limits<float>::infinity() })
    {
        auto samples = ramp (16);
        // Index 9 puts the bad value in the middle of the samples, not at either end.
        samples[9] = bad;
        EXPECT_EQ (parse (canonicalRoom (minimalJson(), samples)).error, unreadableAudio);
    }
}

TEST (RoomFileHardening, SampleRatesNoRoomIsCapturedAtAreUnreadable)
{
    // Building a room resamples it to the session rate: 1 Hz would turn 64 KB into gigabytes.
    const struct
    {
        uint32_t rate;
        bool readable;
    } cases[] = { { 1, false }, { 7999, false }, { 8000, true }, { 32000, true }, { 768000, true }, { 768001, false },
                  { 2000000000, false } };

    for (const auto& c : cases)
        EXPECT_EQ (parse (canonicalRoom (minimalJson(), ramp (64), c.rate)).ok, c.readable) << c.rate << " Hz";
}

TEST (RoomFileHardening, HugeDeclaredChunkSizesEndTheMetadataWalk)
{
    const auto audio = floatFmt() + data (floatSamples (ramp (8)));

    // A JUNK chunk claiming 4 GB hides the ekrm after it.
    EXPECT_EQ (parse (riff (chunkDeclaring ("JUNK", 0xffffffffu, "") + ekrm (minimalJson()) + audio)).error, noRoomInside);

    // A second, oversized ekrm after the RIFF body does not replace the first, so the name stays
    // "Kitchen".
    const auto outcome = parse (riff (ekrm (minimalJson()) + audio) + chunkDeclaring ("ekrm", 0xfffffffeu, minimalJson()));
    ASSERT_TRUE (outcome.ok) << outcome.error;
    EXPECT_EQ (outcome.room.name, "Kitchen");
}

TEST (RoomFileHardening, DeeplyNestedMetadataIsNotARoom)
{
    const size_t megabyte = 1 << 20;
    const std::string cases[] = {
        withMember (std::string (megabyte, '[')),
        withMember (std::string (200000, '[') + std::string (200000, ']')),
        withMember ([&] { std::string s; for (int i = 0; i < 100000; ++i) s += R"({"a":)"; s += "1"; return s + std::string (100000, '}'); }()),
    };

    for (const auto& json : cases)
        EXPECT_EQ (parse (canonicalRoom (json, ramp (8))).error, noRoomInside);

    EXPECT_EQ (parse (canonicalRoom (std::string (megabyte, '['), ramp (8))).error, noRoomInside);
}

TEST (RoomFileHardening, ModestNestingStillParses)
{
    // About forty levels of arrays, with an object inside, must still read.
    const auto outcome = parse (canonicalRoom (withMember (std::string (40, '[') + "[1,{\"a\":[]}]" + std::string (40, ']')), ramp (8)));
    ASSERT_TRUE (outcome.ok) << outcome.error;
    EXPECT_EQ (outcome.room.name, "Deep");
}

TEST (RoomFileHardening, ObjectsWithAbsurdlyManyMembersAreNotARoom)
{
    std::string json = R"({"format":"ekkora")";

    // 50000 members make the object too large to be a room, even though the JSON is well formed.
    for (int i = 0; i < 50000; ++i)
        json += ",\"k" + std::to_string (i) + "\":0";

    EXPECT_EQ (parse (canonicalRoom (json + "}", ramp (8))).error, noRoomInside);
}

TEST (RoomFileHardening, MalformedUtf8BecomesReplacementCharacters)
{
    // U+FFFD. The "kind" member after the name must still read, which shows bad bytes do not end
    // the string early.
    const juce::String replacement (juce::CharPointer_UTF8 ("\xef\xbf\xbd"));
    const std::pair<std::string, juce::String> cases[] = {
        { "Caf\xe9", "Caf" + replacement },
        { "a\xc0\xa2" "b", "a" + replacement + replacement + "b" },       // an overlong quote must not end the string
        { "\xed\xa0\x80x", replacement + replacement + replacement + "x" }, // an encoded surrogate
        { "\xf4\x90\x80\x80", replacement + replacement + replacement + replacement }, // beyond U+10FFFF
        { "end\xe2\x98", "end" + replacement + replacement },
        { "\xff\xfe", replacement + replacement },
    };

    for (const auto& [nameBytes, expected] : cases)
    {
        const auto outcome = parse (canonicalRoom (R"({"format":"ekkora","name":")" + nameBytes + R"(","kind":"weird"})", ramp (8)));
        ASSERT_TRUE (outcome.ok) << outcome.error;
        EXPECT_EQ (outcome.room.name, expected);
        EXPECT_EQ (outcome.room.kind, "weird");
    }
}

TEST (RoomFileHardening, MalformedUtf8OutsideStringsIsNotJson)
{
    // The lone 0xC0 byte sits between members, not inside a string.
    EXPECT_EQ (parse (canonicalRoom ("{\"format\":\"ekkora\"\xc0}", ramp (8))).error, noRoomInside);
}

TEST (RoomFileHardening, NumbersOutOfRangeReadAsZero)
{
    // 1e400, -1e999 and 1e309 all lie beyond double's range, about 1.8e308. Each reads as 0.0, so
    // starter becomes false and the tap time becomes 0.
    const auto outcome = parse (canonicalRoom (
        minimalJson (R"("rt60_mid":1e400,"starter":-1e999,"taps":[{"t":1e309,"g":0.5}],"tone":[[-1e400,2]])"), ramp (8)));
    ASSERT_TRUE (outcome.ok) << outcome.error;
    EXPECT_EQ (outcome.room.rt60Mid, 0.0);
    EXPECT_FALSE (outcome.room.starter);
    ASSERT_EQ (outcome.room.taps.size(), 1u);
    EXPECT_EQ (outcome.room.taps[0], std::make_pair (0.0, 0.5));
    ASSERT_EQ (outcome.room.tone.size(), 1u);
    EXPECT_EQ (outcome.room.tone[0], std::make_pair (0.0, 2.0));
}
