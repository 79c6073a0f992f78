/*
 * Checks how rooms are named and placed in the library folder. The fixture gives each test a
 * unique root whose Library subfolder is created by write or by placement, and TearDown removes
 * the root. Placement tries the first candidate, then "base 2", "base 3" and so on. It passes over
 * names held by other bytes or by folders, and returns the existing file when its bytes match
 * exactly. The naming tests show how dropped files, phone room names and imported audio turn into
 * a base name and a first candidate.
 */
#include "common/TempFolder.h"
#include "rooms/LibraryNaming.h"

#include <gtest/gtest.h>

#include <cstring>
#include <tuple>

namespace
{
juce::MemoryBlock bytesOf (const char* text)
{
    // strlen leaves out the terminator, so the bytes match exactly what a file written with
    // replaceWithText holds.
    return { text, std::strlen (text) };
}

class LibraryFolder : public ::testing::Test
{
protected:
    juce::File root = makeUniqueTempFolder ("ekkora-library");
    juce::File library = root.getChildFile ("Library");

    void TearDown() override { root.deleteRecursively(); }

    static juce::MemoryBlock contentOf (const juce::File& file)
    {
        juce::MemoryBlock block;
        file.loadFileAsData (block);
        return block;
    }

    void write (const juce::String& fileName, const char* text)
    {
        // createDirectory also succeeds when the folder already exists, so write can be called
        // more than once in a test.
        ASSERT_TRUE (library.createDirectory().wasOk());
        ASSERT_TRUE (library.getChildFile (fileName).replaceWithText (text));
    }

    juce::StringArray fileNames() const
    {
        juce::StringArray names;

        // The search includes folders as well as files, and is not recursive.
        for (const auto& file : library.findChildFiles (juce::File::findFilesAndDirectories, false))
            names.add (file.getFileName());

        // The sort is case-sensitive. "kitchen 2.ekkora" sorts before "kitchen.ekkora" because a
        // space comes before a dot.
        names.sort (false);
        return names;
    }

    LibraryPlacement place (const char* text, const LibraryFileName& name = { "kitchen.ekkora", "kitchen" })
    {
        return placeRoomInLibrary (bytesOf (text), library, name);
    }
};
} // namespace

TEST_F (LibraryFolder, AFreeNameIsWrittenAndTheFolderCreated)
{
    const auto placed = place ("room one");

    EXPECT_FALSE (placed.failed);
    EXPECT_TRUE (placed.newlyWritten);
    EXPECT_EQ (placed.file, library.getChildFile ("kitchen.ekkora"));
    EXPECT_TRUE (contentOf (placed.file) == bytesOf ("room one"));
    EXPECT_EQ (fileNames(), juce::StringArray ("kitchen.ekkora"));
}

TEST_F (LibraryFolder, TakenNamesWithOtherBytesArePassedOverAndLeftAlone)
{
    write ("kitchen.ekkora", "someone else's kitchen");

    const auto second = place ("room two");
    // Numbering starts at 2 and is joined to the base with a space. The file that holds other
    // bytes is never overwritten.
    EXPECT_EQ (second.file.getFileName(), "kitchen 2.ekkora");
    EXPECT_TRUE (second.newlyWritten);

    const auto third = place ("room three");
    EXPECT_EQ (third.file.getFileName(), "kitchen 3.ekkora");
    EXPECT_TRUE (third.newlyWritten && ! third.failed);

    EXPECT_TRUE (contentOf (library.getChildFile ("kitchen.ekkora")) == bytesOf ("someone else's kitchen"));
    EXPECT_TRUE (contentOf (library.getChildFile ("kitchen 2.ekkora")) == bytesOf ("room two"));
    EXPECT_TRUE (contentOf (third.file) == bytesOf ("room three"));
    EXPECT_EQ (fileNames(), juce::StringArray ({ "kitchen 2.ekkora", "kitchen 3.ekkora", "kitchen.ekkora" }));
}

TEST_F (LibraryFolder, TheSameBytesAreWrittenOnceWhicheverNameHoldsThem)
{
    write ("kitchen.ekkora", "a different room");

    const auto first = place ("the room");
    // Placing identical bytes again returns the numbered file that already holds them, and writes
    // nothing.
    const auto again = place ("the room");

    EXPECT_TRUE (first.newlyWritten);
    EXPECT_FALSE (again.newlyWritten);
    EXPECT_FALSE (again.failed);
    EXPECT_EQ (again.file, first.file);
    EXPECT_EQ (first.file.getFileName(), "kitchen 2.ekkora");
    EXPECT_EQ (fileNames(), juce::StringArray ({ "kitchen 2.ekkora", "kitchen.ekkora" }));
}

TEST_F (LibraryFolder, ABytePrefixOfTheRoomIsNotTheSameRoom)
{
    // Matching requires the whole content: seven bytes that begin the room do not count as the
    // room.
    write ("kitchen.ekkora", "the roo");
    EXPECT_EQ (place ("the room").file.getFileName(), "kitchen 2.ekkora");
}

TEST_F (LibraryFolder, AFolderWithTheCandidatesNameIsPassedOver)
{
    ASSERT_TRUE (library.getChildFile ("kitchen.ekkora").createDirectory().wasOk());
    const auto placed = place ("room");
    EXPECT_EQ (placed.file.getFileName(), "kitchen 2.ekkora");
    EXPECT_TRUE (placed.newlyWritten);
}

TEST_F (LibraryFolder, AFailedWriteIsReportedAndLeavesNothingBehind)
{
    // The root is created here so that a plain file can stand in the library's place.
    ASSERT_TRUE (root.createDirectory().wasOk());
    const auto notAFolder = root.getChildFile ("plain file");
    ASSERT_TRUE (notAFolder.replaceWithText ("x"));

    const auto intoAFile = placeRoomInLibrary (bytesOf ("room"), notAFolder, { "kitchen.ekkora", "kitchen" });
    EXPECT_TRUE (intoAFile.failed);
    EXPECT_FALSE (intoAFile.newlyWritten);

    const auto intoAMissingSubfolder = place ("room", { "missing/kitchen.ekkora", "kitchen" });
    EXPECT_TRUE (intoAMissingSubfolder.failed);
    EXPECT_FALSE (intoAMissingSubfolder.newlyWritten);
    EXPECT_TRUE (fileNames().isEmpty());

    // Empty room bytes are refused even when the library folder is usable.
    EXPECT_TRUE (placeRoomInLibrary ({}, library, { "kitchen.ekkora", "kitchen" }).failed);
    EXPECT_TRUE (fileNames().isEmpty());
}

TEST (LibraryFileNaming, ADroppedFileKeepsItsNameAndItsBaseLosesTheExtension)
{
    const std::tuple<const char*, const char*, const char*> cases[] = {
        { "kitchen.ekkora", "kitchen.ekkora", "kitchen" },
        { "Kitchen.EKKORA", "Kitchen.EKKORA", "Kitchen" },
        { "my.old room.ekkora", "my.old room.ekkora", "my.old room" },
    };

    for (const auto& [fileName, candidate, base] : cases)
    {
        const auto name = libraryFileNameForDroppedFile (juce::File ("/somewhere/else").getChildFile (fileName));
        EXPECT_EQ (name.firstCandidate, candidate);
        EXPECT_EQ (name.baseName, base);
    }
}

TEST (LibraryFileNaming, ADownloadedRoomIsNamedAfterTheRoomMadeLegalAndTrimmed)
{
    // Characters not allowed in file names are dropped and whitespace is trimmed; the apostrophe
    // survives. A name that ends up empty becomes "Room".
    const std::pair<const char*, const char*> cases[] = {
        { "Kitchen", "Kitchen" },
        { "", "Room" },
        { "Dry Cleaner's: A/B?", "Dry Cleaner's AB" },
        { "  Wine Bar \t", "Wine Bar" },
        { "\"Hall\" #2", "Hall 2" },
        { "???", "Room" },
        { "   ", "Room" },
    };

    for (const auto& [roomName, base] : cases)
    {
        SCOPED_TRACE (roomName);
        const auto name = libraryFileNameForRoomName (roomName);
        EXPECT_EQ (name.baseName, base);
        EXPECT_EQ (name.firstCandidate, juce::String (base) + ".ekkora");
    }
}

TEST (LibraryFileNaming, AnImportedImpulseResponseIsNamedAfterItsFileWithTheRoomExtension)
{
    // Only the last extension is removed and leading dots are stripped, so "...wav" leaves nothing
    // and falls back to "Room".
    const std::pair<const char*, const char*> cases[] = {
        { "kitchen.wav", "kitchen" },
        { "Great Hall.AIFF", "Great Hall" },
        { "stairs.take 2.aif", "stairs.take 2" },
        { ".hidden.wav", "hidden" },
        { "...wav", "Room" },
    };

    for (const auto& [fileName, base] : cases)
    {
        SCOPED_TRACE (fileName);
        const auto name = libraryFileNameForImportedFile (juce::File ("/somewhere/else").getChildFile (fileName));
        EXPECT_EQ (name.baseName, base);
        EXPECT_EQ (name.firstCandidate, juce::String (base) + ".ekkora");
    }
}

TEST_F (LibraryFolder, RoomsOfOneNameFromThePhoneGetNumberedNames)
{
    const auto name = libraryFileNameForRoomName ("Kitchen");
    EXPECT_EQ (placeRoomInLibrary (bytesOf ("one"), library, name).file.getFileName(), "Kitchen.ekkora");
    EXPECT_EQ (placeRoomInLibrary (bytesOf ("two"), library, name).file.getFileName(), "Kitchen 2.ekkora");
    // The third call finds "one" already in Kitchen.ekkora by its bytes, so it gets that name and
    // not a third file.
    EXPECT_EQ (placeRoomInLibrary (bytesOf ("one"), library, name).file.getFileName(), "Kitchen.ekkora");
}
