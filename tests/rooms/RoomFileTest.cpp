/*
 * Drives parseEkkora with RIFF byte strings built by the roombytes helpers and checks the
 * resulting EkkoraData field by field. The cases follow the order a file is read in: the RIFF/WAVE
 * header, the search for a usable "ekrm" metadata chunk, the decoding of fmt and data into float
 * channels, then how each metadata key is normalised. Every failure goes through expectFailure,
 * which requires both the exact error text and a record left entirely at its defaults. The
 * RoomFileRecord tests show this reset also holds when the same record held a room before.
 */
#include "ParseOutcome.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace roombytes;

namespace
{
// Only sampleRate is compared with a default-constructed record; every other field must be empty,
// zero or false outright, and an empty fileBytes means a failed parse keeps none of its input.
void expectDefaults (const EkkoraData& room)
{
    const EkkoraData defaults;
    EXPECT_FALSE (room.valid);
    EXPECT_EQ (room.audio.getNumChannels(), 0);
    EXPECT_EQ (room.audio.getNumSamples(), 0);
    EXPECT_EQ (room.sampleRate, defaults.sampleRate);
    EXPECT_TRUE (room.name.isEmpty() && room.creator.isEmpty() && room.type.isEmpty() && room.grade.isEmpty());
    EXPECT_TRUE (room.kind.isEmpty() && room.credit.isEmpty());
    EXPECT_FALSE (room.starter);
    EXPECT_EQ (room.rt60Mid, 0.0);
    EXPECT_TRUE (room.taps.empty() && room.tone.empty());
    EXPECT_EQ (room.fileBytes.getSize(), 0u);
}

// parse returns ok, error and room together, so one call feeds all three checks.
void expectFailure (const std::string& bytes, const juce::String& message)
{
    const auto outcome = parse (bytes);
    EXPECT_FALSE (outcome.ok);
    EXPECT_EQ (outcome.error, message);
    expectDefaults (outcome.room);
}

// ASSERT_EQ on the sizes returns early on a mismatch, so the indexing below stays in range;
// EXPECT_DOUBLE_EQ allows a few units in the last place, so a value read from text such as
// 0.0044375 can compare with the literal.
void expectPairs (const std::vector<std::pair<double, double>>& actual, const std::vector<std::pair<double, double>>& expected)
{
    ASSERT_EQ (actual.size(), expected.size());

    for (size_t i = 0; i < expected.size(); ++i)
    {
        EXPECT_DOUBLE_EQ (actual[i].first, expected[i].first) << "element " << i;
        EXPECT_DOUBLE_EQ (actual[i].second, expected[i].second) << "element " << i;
    }
}

// ASSERT_EQ compares floats exactly, since decoding must reproduce each sample bit for bit, and it
// stops at the first wrong frame instead of reporting every later one.
void expectSamples (const juce::AudioBuffer<float>& audio, int channel, const std::vector<float>& expected)
{
    ASSERT_EQ (audio.getNumSamples(), (int) expected.size());

    for (size_t i = 0; i < expected.size(); ++i)
        ASSERT_EQ (audio.getSample (channel, (int) i), expected[i]) << "channel " << channel << " frame " << i;
}

// Carries every key the reader maps into EkkoraData, with non-default values, plus keys such as
// "bands", "capture" and "created" that no check below reads back from the record.
const std::string starterLikeJson =
    R"({"format":"ekkora","version":1,"name":"Kitchen","creator":"ekkora","type":"delay",)"
    R"("created":"2026-10-20T04:04:06Z","rt60_mid":0.512,)"
    R"("bands":[{"band":"63","status":"measured","source":"sweep","inr_db":41.2,"edt":0.4,"t20":0.5,"t30":0.52,)"
    R"("c50":1.5,"c80":4.25,"d50":0.58,"level_db":-12.5}],)"
    R"("taps":[{"t":0.0044375,"g":0.61},{"t":0.0091875,"g":1},{"t":0.0143125,"g":0.37}],)"
    R"("tone":[[20,-3.5],[21.1892,-2.25],[22.4492,24.5]],)"
    R"("capture":{"method":"file"},"grade":"A","starter":true,"kind":"standard",)"
    R"("credit":"Recorded by Dana Ruiz, used with permission"})";
} // namespace

TEST (RoomFileHeader, RejectsWhatIsNotRiffWave)
{
    const auto room = minimalRoom();
    // In order: empty input, one byte short of the 12-byte header, two other RIFF-style tags, a
    // form type other than WAVE, and 200 zero bytes.
    const std::string cases[] = {
        "",
        room.substr (0, 11),
        "RIFX" + room.substr (4),
        "RF64" + room.substr (4),
        room.substr (0, 8) + "AVI " + room.substr (12),
        std::string (200, '\0'),
    };

    for (const auto& bytes : cases)
    {
        // The size tells most cases apart, though the two tag cases and the form-type case all
        // share the full room's length.
        SCOPED_TRACE (bytes.size());
        expectFailure (bytes, notARoomFile);
    }
}

TEST (RoomFileHeader, TwelveBytesOfHeaderAloneIsAFileWithoutARoom)
{
    // Twelve bytes pass the header check that eleven fail in the test above, so the error moves on
    // to noRoomInside.
    expectFailure (minimalRoom().substr (0, 12), noRoomInside);
}

TEST (RoomFileRead, CanonicalRoomGivesEveryFieldAndTheExactSamples)
{
    const auto samples = ramp (300);
    const auto bytes = canonicalRoom (starterLikeJson, samples);
    // The sentinel text shows that a successful parse leaves the error string untouched.
    juce::String error ("left alone on success");
    EkkoraData room;

    ASSERT_TRUE (parseEkkora (block (bytes), room, error));
    EXPECT_EQ (error, "left alone on success");
    EXPECT_TRUE (room.valid);
    EXPECT_EQ (room.audio.getNumChannels(), 1);
    expectSamples (room.audio, 0, samples);
    // canonicalRoom without a rate argument is expected to give 32000 Hz; the writer tests pass
    // 44100 explicitly.
    EXPECT_EQ (room.sampleRate, 32000.0);
    EXPECT_EQ (room.name, "Kitchen");
    EXPECT_EQ (room.creator, "ekkora");
    EXPECT_EQ (room.type, "delay");
    EXPECT_EQ (room.grade, "A");
    EXPECT_TRUE (room.starter);
    EXPECT_EQ (room.kind, "standard");
    EXPECT_EQ (room.credit, "Recorded by Dana Ruiz, used with permission");
    EXPECT_DOUBLE_EQ (room.rt60Mid, 0.512);
    const std::vector<std::pair<double, double>> taps { { 0.0044375, 0.61 }, { 0.0091875, 1.0 }, { 0.0143125, 0.37 } };
    const std::vector<std::pair<double, double>> tone { { 20.0, -3.5 }, { 21.1892, -2.25 }, { 22.4492, 24.5 } };
    expectPairs (room.taps, taps);
    expectPairs (room.tone, tone);
    // fileBytes keeps the whole input, header and every chunk included.
    EXPECT_TRUE (room.fileBytes == block (bytes));
}

TEST (RoomFileRead, MetadataWithOnlyTheFormatGivesDefaultsForEverythingElse)
{
    const auto outcome = parse (canonicalRoom (R"({"format":"ekkora"})", ramp (8)));
    ASSERT_TRUE (outcome.ok);
    EXPECT_TRUE (outcome.room.name.isEmpty());
    EXPECT_TRUE (outcome.room.creator.isEmpty() && outcome.room.grade.isEmpty() && outcome.room.kind.isEmpty());
    // A missing type reads as "reverb" rather than as empty text, unlike name, creator, grade and
    // kind.
    EXPECT_EQ (outcome.room.type, "reverb");
    EXPECT_FALSE (outcome.room.starter);
    EXPECT_EQ (outcome.room.rt60Mid, 0.0);
    EXPECT_TRUE (outcome.room.taps.empty() && outcome.room.tone.empty());
}

TEST (RoomFileRead, FilesWithoutARoomInside)
{
    // The fmt and data chunks are valid in every case, so each failure comes from the metadata
    // alone.
    const auto audio = floatFmt() + data (floatSamples (ramp (16)));
    // The format value must be exactly the string "ekkora", and the text must hold one JSON object
    // with nothing after it but white space. A later bad ekrm chunk spoils an earlier good one,
    // and an ekrm chunk whose declared size runs past the end counts as absent.
    const std::pair<const char*, std::string> cases[] = {
        { "no ekrm chunk", riff (audio) },
        { "format in another case", riff (ekrm (R"({"format":"Ekkora"})") + audio) },
        { "format missing", riff (ekrm (R"({"name":"Kitchen"})") + audio) },
        { "format as a number", riff (ekrm (R"({"format":7})") + audio) },
        { "metadata is an array", riff (ekrm (R"([{"format":"ekkora"}])") + audio) },
        { "metadata is a string", riff (ekrm (R"("ekkora")") + audio) },
        { "metadata is not JSON", riff (ekrm ("format=ekkora") + audio) },
        { "metadata is empty", riff (ekrm ("") + audio) },
        { "metadata starts with NUL", riff (ekrm (std::string (1, '\0') + R"({"format":"ekkora"})") + audio) },
        { "something after the object", riff (ekrm (R"({"format":"ekkora"} x)") + audio) },
        { "two objects", riff (ekrm (R"({"format":"ekkora"}{})") + audio) },
        { "unterminated object", riff (ekrm (R"({"format":"ekkora")") + audio) },
        { "second ekrm is invalid JSON", riff (ekrm (minimalJson()) + ekrm ("{oops") + audio) },
        { "second ekrm is valid JSON of another format", riff (ekrm (minimalJson()) + ekrm (R"({"format":"x"})") + audio) },
        { "the only ekrm runs past the end", riff (audio) + chunkDeclaring ("ekrm", 400, minimalJson()) },
    };

    for (const auto& [what, bytes] : cases)
    {
        SCOPED_TRACE (what);
        expectFailure (bytes, noRoomInside);
    }
}

TEST (RoomFileRead, TheLastCompleteEkrmChunkDecidesWhereverItStands)
{
    const auto samples = ramp (16);
    const auto audio = floatFmt() + data (floatSamples (samples));
    const auto first = ekrm (minimalJson (R"("creator":"first")"));
    const std::string secondJson = R"({"format":"ekkora","name":"Second"})";
    // The odd length is what gives the two pad-byte cases below their meaning; the assertion fails
    // if an edit to secondJson makes it even.
    ASSERT_EQ (secondJson.size() % 2, 1u);
    const auto second = ekrm (secondJson);
    // The last complete ekrm chunk wins wherever it sits relative to data. A final chunk declaring
    // 1000 bytes is skipped rather than failing, and an odd-sized chunk at the very end still
    // counts without its pad byte.
    const std::pair<const char*, std::string> cases[] = {
        { "two before data", riff (first + second + audio) },
        { "one after data", riff (audio + second) },
        { "one before and one after data", riff (first + audio + second) },
        { "complete one, then one running past the end", riff (second + audio) + chunkDeclaring ("ekrm", 1000, "{}") },
        { "after data, odd size, pad byte missing at the end", riff (audio) + chunkDeclaring ("ekrm", (uint32_t) secondJson.size(), secondJson) },
        { "odd size with its pad byte before data", riff (chunk ("ekrm", secondJson) + audio) },
    };

    for (const auto& [what, bytes] : cases)
    {
        SCOPED_TRACE (what);
        const auto outcome = parse (bytes);
        ASSERT_TRUE (outcome.ok) << outcome.error;
        EXPECT_EQ (outcome.room.name, "Second");
        // An empty creator shows that the earlier chunk's fields are not merged into the winner's.
        EXPECT_TRUE (outcome.room.creator.isEmpty());
        expectSamples (outcome.room.audio, 0, samples);
    }
}

TEST (RoomFileRead, MetadataTextEndsAtNulAndMayBeFollowedByWhiteSpace)
{
    // The first text ends at its NUL, so the bytes after it are never parsed; the second has
    // spaces, tabs and line breaks on both sides of the object.
    const std::string texts[] = {
        R"({"format":"ekkora","name":"A"})" + std::string (1, '\0') + "{garbage",
        " \t\r\n{\"format\":\"ekkora\",\"name\":\"A\"} \r\n\t ",
    };

    for (const auto& text : texts)
    {
        const auto outcome = parse (riff (ekrm (text) + floatFmt() + data (floatSamples (ramp (4)))));
        ASSERT_TRUE (outcome.ok) << outcome.error;
        EXPECT_EQ (outcome.room.name, "A");
    }
}

TEST (RoomFileRead, AudioThatCannotBeRead)
{
    const auto meta = ekrm (minimalJson());
    // The metadata is valid throughout, so every case reports unreadableAudio rather than
    // noRoomInside. Zero frames counts as unreadable, fmt must come before data, and two 24-bit
    // channels make a 6-byte frame that 5 bytes of data cannot fill. The last case overwrites the
    // declared RIFF size with 30, which ends the RIFF body before the data chunk.
    const std::pair<const char*, std::string> cases[] = {
        { "zero frames", riff (floatFmt() + meta + data ("")) },
        { "no fmt chunk", riff (meta + data (floatSamples (ramp (16)))) },
        { "no data chunk", riff (floatFmt() + meta) },
        { "data before fmt", riff (meta + data (floatSamples (ramp (16))) + floatFmt()) },
        { "fewer bytes than one frame", riff (fmt (1, 2, 48000, 24) + meta + data ("\x01\x02\x03\x04\x05")) },
        { "unknown format tag", riff (fmt (0x55, 1, 32000, 16) + meta + data (std::string (32, '\1'))) },
        { "RIFF size ends before data", [&] { auto b = riff (floatFmt() + meta + data (floatSamples (ramp (16)))); b.replace (4, 4, le32 (30)); return b; }() },
    };

    for (const auto& [what, bytes] : cases)
    {
        SCOPED_TRACE (what);
        expectFailure (bytes, unreadableAudio);
    }
}

TEST (RoomFileRead, FourChannel24BitKeepsTheFirstTwoChannelsAndTheRate)
{
    const int frames = 50;
    std::vector<int32_t> interleaved;
    std::vector<float> left, right;

    for (int i = 0; i < frames; ++i)
    {
        // (i * 163841) % 8388608 lies in [0, 8388607], so l stays within [-4194304, 4194303]; r
        // climbs from -8388608 by 1000 a frame, so frame 0 of the right channel is exactly -1.0.
        const int32_t l = (i * 163841) % 8388608 - 4194304, r = -8388608 + i * 1000;
        // Channels three and four hold constant values that must not appear in the record.
        interleaved.insert (interleaved.end(), { l, r, 8388607, -1 });
        left.push_back ((float) l / 8388608.0f);
        right.push_back ((float) r / 8388608.0f);
    }

    const auto samples = pcm24Samples (interleaved);

    // The plain PCM fmt and the extensible fmt must decode to the same two channels.
    for (const auto& format : { fmt (1, 4, 48000, 24), extensiblePcmFmt (4, 48000, 24) })
    {
        const auto outcome = parse (riff (format + ekrm (minimalJson()) + data (samples)));
        ASSERT_TRUE (outcome.ok) << outcome.error;
        EXPECT_EQ (outcome.room.sampleRate, 48000.0);
        ASSERT_EQ (outcome.room.audio.getNumChannels(), 2);
        expectSamples (outcome.room.audio, 0, left);
        expectSamples (outcome.room.audio, 1, right);
    }
}

TEST (RoomFileRead, IntegerSamplesAreScaledToPlusMinusOne)
{
    struct Case
    {
        uint32_t bits;
        std::string bytes;
        std::vector<float> expected;
    };

    // 8-bit samples are unsigned with 128 as zero, so 0x40 is 64 and (64 - 128) / 128 = -0.5.
    // 16-bit divides by 32768, so 0x2000 = 8192 gives 0.25. 32-bit divides by 2^31, so 0x40000000
    // gives 0.5.
    const Case cases[] = {
        { 8, std::string ("\x00\x80\xff\x40", 4), { -1.0f, 0.0f, 127.0f / 128.0f, -0.5f } },
        { 16, le16 (0x8000) + le16 (0) + le16 (0x7fff) + le16 (0x2000), { -1.0f, 0.0f, 32767.0f / 32768.0f, 0.25f } },
        { 32, le32 (0x80000000u) + le32 (0x40000000u), { -1.0f, 0.5f } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.bits);
        const auto outcome = parse (riff (fmt (1, 1, 22050, c.bits) + ekrm (minimalJson()) + data (c.bytes)));
        ASSERT_TRUE (outcome.ok) << outcome.error;
        EXPECT_EQ (outcome.room.sampleRate, 22050.0);
        expectSamples (outcome.room.audio, 0, c.expected);
    }
}

TEST (RoomFileRead, StereoFloatKeepsBothChannels)
{
    const std::vector<float> left { 0.5f, -0.25f, 1.0f }, right { -1.0f, 0.125f, 0.0f };
    // Samples are written interleaved, left then right in each frame, and must come back split
    // into channel 0 and channel 1.
    const auto outcome = parse (riff (floatFmt (2, 44100) + ekrm (minimalJson())
                                      + data (floatSamples ({ left[0], right[0], left[1], right[1], left[2], right[2] }))));
    ASSERT_TRUE (outcome.ok) << outcome.error;
    ASSERT_EQ (outcome.room.audio.getNumChannels(), 2);
    expectSamples (outcome.room.audio, 0, left);
    expectSamples (outcome.room.audio, 1, right);
}

TEST (RoomFileMetadata, TypeIsNormalised)
{
    // Only the exact lowercase texts "delay", "eq" and "reverb" are kept; any other case, other
    // text, non-string value or missing key gives "reverb".
    const std::pair<const char*, const char*> cases[] = {
        { R"("type":"delay")", "delay" }, { R"("type":"eq")", "eq" },         { R"("type":"reverb")", "reverb" },
        { R"("type":"Delay")", "reverb" }, { R"("type":"EQ")", "reverb" },    { R"("type":"echo")", "reverb" },
        { R"("type":3)", "reverb" },       { R"("type":null)", "reverb" },    { R"("name":"no type")", "reverb" },
    };

    for (const auto& [member, expected] : cases)
    {
        SCOPED_TRACE (member);
        const auto outcome = parse (canonicalRoom (minimalJson (member), ramp (4)));
        ASSERT_TRUE (outcome.ok);
        EXPECT_EQ (outcome.room.type, expected);
    }
}

TEST (RoomFileMetadata, StarterIsTrueOnlyForTrueOrANonZeroNumber)
{
    // A number counts by being non-zero, so -0.5 is true, while the string "true", null and a
    // missing key are all false.
    const std::pair<const char*, bool> cases[] = {
        { R"("starter":true)", true },   { R"("starter":false)", false }, { R"("starter":1)", true },
        { R"("starter":-0.5)", true },   { R"("starter":0)", false },     { R"("starter":"true")", false },
        { R"("starter":null)", false },  { R"("kind":"weird")", false },
    };

    for (const auto& [member, expected] : cases)
    {
        SCOPED_TRACE (member);
        const auto outcome = parse (canonicalRoom (minimalJson (member), ramp (4)));
        ASSERT_TRUE (outcome.ok);
        EXPECT_EQ (outcome.room.starter, expected);
    }
}

TEST (RoomFileMetadata, EveryTapElementYieldsATapWithZeroForWhatIsMissing)
{
    // Every element gives a tap, even 5 and [1,2], which give (0, 0). A missing or null member
    // gives 0, extra keys are ignored, and the string "0.03" still converts to 0.03.
    const auto outcome = parse (canonicalRoom (
        minimalJson (R"("taps":[{"t":0.01},5,{"g":0.5},{"t":0.02,"g":0.25,"x":9},[1,2],{"t":"0.03","g":null}])"), ramp (4)));
    ASSERT_TRUE (outcome.ok);
    const std::vector<std::pair<double, double>> expected {
        { 0.01, 0.0 }, { 0.0, 0.0 }, { 0.0, 0.5 }, { 0.02, 0.25 }, { 0.0, 0.0 }, { 0.03, 0.0 }
    };
    expectPairs (outcome.room.taps, expected);
}

TEST (RoomFileMetadata, ToneKeepsOnlyArraysOfAtLeastTwoValues)
{
    // Only arrays of two or more values give a pair, taken from their first two values, so
    // [300,1,9] gives (300, 1) and -1e2 reads as -100; the short array, the string, the object and
    // the empty array give nothing.
    const auto outcome = parse (canonicalRoom (
        minimalJson (R"("tone":[[100,-3],[200],"x",[300,1,9],{"0":1,"1":2},[],[400,-1e2]])"), ramp (4)));
    ASSERT_TRUE (outcome.ok);
    const std::vector<std::pair<double, double>> expected { { 100.0, -3.0 }, { 300.0, 1.0 }, { 400.0, -100.0 } };
    expectPairs (outcome.room.tone, expected);
}

TEST (RoomFileMetadata, TapsAndToneThatAreNotArraysGiveNothing)
{
    const auto outcome = parse (canonicalRoom (minimalJson (R"("taps":{"t":1,"g":1},"tone":"flat")"), ramp (4)));
    ASSERT_TRUE (outcome.ok);
    EXPECT_TRUE (outcome.room.taps.empty());
    EXPECT_TRUE (outcome.room.tone.empty());
}

TEST (RoomFileMetadata, KeysAreCaseSensitiveAndLaterDuplicatesWin)
{
    // "Name" and "RT60_mid" are not the keys that are read, so name comes from the later of the
    // two exact "name" keys and rt60Mid stays 0.
    const auto outcome = parse (canonicalRoom (R"({"format":"ekkora","Name":"wrong","name":"first","name":"last","RT60_mid":3})", ramp (4)));
    ASSERT_TRUE (outcome.ok);
    EXPECT_EQ (outcome.room.name, "last");
    EXPECT_EQ (outcome.room.rt60Mid, 0.0);
}

TEST (RoomFileMetadata, NonStringValuesOfTextKeys)
{
    // A number or boolean is turned into its text, while an array, null or object gives empty
    // text.
    const auto outcome = parse (canonicalRoom (R"({"format":"ekkora","name":42,"creator":true,"grade":["A"],"kind":null,"credit":{}})", ramp (4)));
    ASSERT_TRUE (outcome.ok);
    EXPECT_EQ (outcome.room.name, "42");
    EXPECT_EQ (outcome.room.creator, "true");
    EXPECT_TRUE (outcome.room.grade.isEmpty() && outcome.room.kind.isEmpty() && outcome.room.credit.isEmpty());
}

TEST (RoomFileMetadata, TextIsUtf8AndEscapesAreDecoded)
{
    const auto outcome = parse (canonicalRoom (
        "{\"format\":\"ekkora\",\"name\":\"Caf\xc3\xa9 \xe2\x98\x95 \xf0\x9d\x84\x9e\",\"credit\":\"a\\\"b\\\\c\\u00e9\\n\"}", ramp (4)));
    ASSERT_TRUE (outcome.ok);
    EXPECT_EQ (outcome.room.name, juce::String (juce::CharPointer_UTF8 ("Caf\xc3\xa9 \xe2\x98\x95 \xf0\x9d\x84\x9e")));
    EXPECT_EQ (outcome.room.credit, juce::String (juce::CharPointer_UTF8 ("a\"b\\c\xc3\xa9\n")));
}

TEST (RoomFileRecord, AFailedParseAfterASuccessfulOneLeavesTheDefaults)
{
    EkkoraData room;
    juce::String error;
    ASSERT_TRUE (parseEkkora (block (canonicalRoom (starterLikeJson, ramp (32))), room, error));
    ASSERT_TRUE (room.valid);

    // One input per failure kind: a four-byte header, audio without ekrm metadata, and metadata
    // with fmt but no data chunk.
    for (const auto& bad : { std::string ("RIFF"), riff (floatFmt() + data (floatSamples (ramp (8)))),
                             riff (ekrm (minimalJson()) + floatFmt()) })
    {
        // Each bad input follows a fresh successful parse, so the reset is checked from a full
        // record every time.
        ASSERT_TRUE (parseEkkora (block (canonicalRoom (starterLikeJson, ramp (32))), room, error));
        EXPECT_FALSE (parseEkkora (block (bad), room, error));
        expectDefaults (room);
    }
}

TEST (RoomFileRecord, ASecondSuccessfulParseReplacesEverything)
{
    EkkoraData room;
    juce::String error;
    ASSERT_TRUE (parseEkkora (block (canonicalRoom (starterLikeJson, ramp (32))), room, error));
    // Two interleaved stereo samples make one frame, hence the single sample per channel checked
    // below.
    const auto second = riff (floatFmt (2, 48000) + ekrm (R"({"format":"ekkora"})") + data (floatSamples ({ 0.5f, -0.5f })));
    ASSERT_TRUE (parseEkkora (block (second), room, error));
    // Fields the second file's metadata leaves out return to their defaults instead of keeping the
    // first room's values.
    EXPECT_TRUE (room.name.isEmpty() && room.credit.isEmpty());
    EXPECT_FALSE (room.starter);
    EXPECT_TRUE (room.taps.empty() && room.tone.empty());
    EXPECT_EQ (room.audio.getNumChannels(), 2);
    EXPECT_EQ (room.audio.getNumSamples(), 1);
    EXPECT_EQ (room.sampleRate, 48000.0);
    EXPECT_TRUE (room.fileBytes == block (second));
}
