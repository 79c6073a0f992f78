/*
 * Checks that scanLibraryFolder returns exactly the entries plainScan builds, in the same order,
 * for a library full of valid, broken and same-named rooms.
 */
#include "EditorFixture.h"
#include "rooms/LibraryScan.h"
#include "rooms/RoomFile.h"

namespace editortest
{
namespace
{
using LibraryScanTest = EditorTest;

// The scan as plainly as it can be written: one file after another, each read afresh.
juce::Array<EkkoraEditor::Entry> plainScan (const juce::File& folder)
{
    juce::Array<EkkoraEditor::Entry> entries;

    // The search is recursive, so rooms under deep/er/ are listed along with the top-level ones.
    for (const auto& file : folder.findChildFiles (juce::File::findFiles, true, "*.ekkora"))
    {
        juce::MemoryBlock bytes;
        EkkoraData room;
        juce::String error;

        // A file that cannot be read or does not parse is skipped, not reported.
        if (file.loadFileAsData (bytes) && parseEkkora (bytes, room, error))
            entries.add ({ file, room.name, room.type, room.grade, room.creator, room.starter });
    }

    // Non-starters sort before starters, then by name ignoring case; the stable sort keeps the
    // search order for equal names, and the scan under test must match that order because entries
    // are compared by index.
    std::stable_sort (entries.begin(), entries.end(), [] (const auto& a, const auto& b)
                      { return a.starter != b.starter ? ! a.starter : a.name.compareIgnoreCase (b.name) < 0; });
    return entries;
}

TEST_F (LibraryScanTest, SharedOutScanMatchesTheOneByOneScan)
{
    juce::Random random (7);
    const char* types[] = { "reverb", "delay", "eq" };

    // Long and short files in turn, broken and empty ones among them, and names that compare equal.
    for (int i = 0; i < 120; ++i)
    {
        const auto path = juce::String (i % 3 == 0 ? "deep/er/" : "") + "room " + juce::String (i) + ".ekkora";

        // Indices 0, 17, ..., 119 give eight broken files, a bare "RIFF" block or nothing, which
        // leaves 112 rooms.
        if (i % 17 == 0)
            writeFile (library().getChildFile (path), roombytes::block (i % 2 == 0 ? "RIFF" : ""));
        else
        {
            // With only 40 possible names many rooms tie; every sixth is a starter.
            RoomSpec spec ("Room " + std::to_string (random.nextInt (40)), types[i % 3], i % 4 == 0 ? "" : "B",
                           i % 5 == 0 ? "" : "ana", i % 6 == 0);
            spec.frames = 200 + random.nextInt (6000);
            libraryRoom (path, spec);
        }
    }

    const auto expected = plainScan (library());
    const auto scanned = scanLibraryFolder (library());

    ASSERT_EQ (scanned.size(), expected.size());
    EXPECT_GT (scanned.size(), 100);

    for (int i = 0; i < scanned.size(); ++i)
    {
        const auto& a = scanned.getReference (i);
        const auto& b = expected.getReference (i);
        EXPECT_EQ (a.file, b.file) << i;
        EXPECT_EQ (a.name + a.type + a.grade + a.creator, b.name + b.type + b.grade + b.creator) << i;
        EXPECT_EQ (a.starter, b.starter) << i;
    }
}
} // namespace
} // namespace editortest
