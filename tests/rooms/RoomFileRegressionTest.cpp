// Inputs the fuzzer (tests/fuzz) found troublesome, kept under tests/data/rooms/fuzz with the answer
// each must get. Every file there must be listed here, so a new finding cannot be dropped in silently.

#include "rooms/RoomFile.h"

#include <gtest/gtest.h>

#include <set>

namespace
{
// One kept input and the answer parseEkkora must give it: a null expectedError means the parse
// must succeed with expectedFrames sample frames, otherwise the error text must match exactly and
// expectedFrames is not looked at.
struct Regression
{
    const char* fileName;
    const char* expectedError; // nullptr: the file is a room
    int expectedFrames;
    const char* why;
};

// Each fileName must match a file in the folder exactly, because EveryKeptInputIsListed compares
// names as plain strings.
const Regression regressions[] = {
    { "extensible-17410-channels.ekkora", "The room's audio couldn't be read.", 0,
      "an extensible fmt with 17410 channels: the reader names every channel, in quadratic time" },
    { "integer-beyond-int64.ekkora", nullptr, 4,
      "valid JSON with integers beyond the int64 range, which the JSON reader accumulates in an int64" },
    { "exponent-of-eleven-digits.ekkora", nullptr, 4,
      "valid JSON with exponents of eleven digits, which the number reader accumulates in an int" },
    { "integer-overflow-in-bands.ekkora", "This file has no Ekkora room inside it.", 0,
      "a twenty-digit integer inside \"bands\" of metadata that has no \"format\" key" },
};

juce::File regressionFolder()
{
    return juce::File (EKKORA_TEST_DATA_DIR).getChildFile ("rooms").getChildFile ("fuzz");
}
} // namespace

TEST (RoomFileRegressions, EveryKeptInputGetsItsAnswer)
{
    for (const auto& regression : regressions)
    {
        // The why text is traced so that a failing assertion names the case it belongs to.
        SCOPED_TRACE (regression.why);
        juce::MemoryBlock bytes;
        // ASSERT_TRUE ends the whole test on a file that cannot be loaded, so the entries after it
        // go unchecked until that file is present.
        ASSERT_TRUE (regressionFolder().getChildFile (regression.fileName).loadFileAsData (bytes)) << regression.fileName;

        EkkoraData room;
        juce::String error;
        const bool ok = parseEkkora (bytes, room, error);

        if (regression.expectedError == nullptr)
        {
            ASSERT_TRUE (ok) << error;
            EXPECT_EQ (room.audio.getNumSamples(), regression.expectedFrames);
        }
        else
        {
            EXPECT_FALSE (ok);
            EXPECT_EQ (error, regression.expectedError);
        }
    }
}

TEST (RoomFileRegressions, EveryKeptInputIsListed)
{
    std::set<juce::String> listed;

    for (const auto& regression : regressions)
        listed.insert (regression.fileName);

    // The search is not recursive, so only files directly in the folder must be listed; duplicate
    // entries collapse in the set, so each count is 0 or 1.
    for (const auto& file : regressionFolder().findChildFiles (juce::File::findFiles, false))
        EXPECT_EQ (listed.count (file.getFileName()), 1u) << file.getFileName() << " has no expected answer";
}
