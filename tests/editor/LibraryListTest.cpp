/*
 * Checks how the editor scans the library folder into its list. User rooms come before starter
 * rooms, each group sorted by room name, and files that are not rooms are left out. It also checks
 * the facts and second-line text each entry carries, loading a room by clicking a row, and the
 * error shown when a room has vanished. The last test checks the rescan that a change notification
 * starts off the message thread. Rooms are written with libraryRoom from the EditorTest fixture,
 * whose fields are name, type, grade, creator and starter flag.
 */
#include "EditorFixture.h"
#include "common/MessageLoop.h"

namespace editortest
{
namespace
{
using LibraryListTest = EditorTest;

TEST_F (LibraryListTest, StartersAreListedByNameIgnoringCase)
{
    // The names are written in reverse name order, and the file numbers do not follow the names,
    // so a correct list is this array reversed.
    const juce::StringArray starters { "Wine Bar",          "Two-Car Garage", "Tiled Bathroom",       "Shower Stall",
                                       "School Gym",        "Red Line Train", "Park Street Platform", "Movie Theater",
                                       "Long Hallway",      "Living Room",    "Laundromat",           "Kitchen Pantry",
                                       "Kitchen",           "Ice Cream Parlor", "Dry Cleaner's",      "Concrete Stairwell",
                                       "Classroom",         "Bedroom",        "Back Seat",            "Auditorium" };
    int number = 0;

    for (const auto& name : starters)
        libraryRoom ("Starter Spaces/starter" + juce::String (++number) + ".ekkora",
                     { name.toStdString(), "reverb", "A", "ekkora", true });

    openEditor();

    auto expected = starters;
    std::reverse (expected.begin(), expected.end());
    EXPECT_EQ (listedNames(), expected);
    EXPECT_EQ (editor->getNumRows(), 20);
}

// The starter Auditorium would sort first by name alone, yet it comes after zebra. A room two
// folders deep still counts as a user room.
TEST_F (LibraryListTest, UserRoomsComeBeforeStartersAndSortIgnoringCase)
{
    libraryRoom ("Starter Spaces/auditorium.ekkora", { "Auditorium", "reverb", "A", "ekkora", true });
    libraryRoom ("zebra.ekkora", { "zebra" });
    libraryRoom ("b.ekkora", { "b" });
    libraryRoom ("nested/deeper/a.ekkora", { "A" });

    openEditor();

    EXPECT_EQ (listedNames(), juce::StringArray ({ "A", "b", "zebra", "Auditorium" }));
}

// Left out are a text file, a .ekkora file without room bytes, and a room container whose format
// is not a room.
TEST_F (LibraryListTest, LeavesOutFilesThatAreNotRooms)
{
    libraryRoom ("good.ekkora", { "Good" });
    writeFile (library().getChildFile ("notes.txt"), roombytes::block ("just text"));
    writeFile (library().getChildFile ("broken.ekkora"), roombytes::block ("RIFF....WAVEnothing else"));
    writeFile (library().getChildFile ("noroom.ekkora"),
               roombytes::block (roombytes::canonicalRoom (R"({"format":"other","name":"X"})", roombytes::ramp (64))));

    openEditor();

    EXPECT_EQ (listedNames(), juce::StringArray ({ "Good" }));
}

TEST_F (LibraryListTest, MissingLibraryGivesAnEmptyList)
{
    library().deleteRecursively();
    openEditor();

    EXPECT_EQ (editor->getNumRows(), 0);
}

TEST_F (LibraryListTest, EntriesCarryTheRoomsFacts)
{
    const auto file = libraryRoom ("mine.ekkora", { "Hall", "delay", "B", "ana", false });
    openEditor();

    ASSERT_EQ (editor->entries.size(), 1);
    const auto& entry = editor->entries.getReference (0);
    EXPECT_EQ (entry.file, file);
    EXPECT_EQ (entry.name, "Hall");
    EXPECT_EQ (entry.type, "delay");
    EXPECT_EQ (entry.grade, "B");
    EXPECT_EQ (entry.creator, "ana");
    EXPECT_FALSE (entry.starter);
}

// Starters show only "Starter" and the type. Other rooms show the type, then "Grade X" and
// "@creator" when present. Only "eq" in lower case becomes "EQ", other types get just their first
// letter raised, and all-empty facts give an empty line.
TEST_F (LibraryListTest, SecondLineShowsTypeGradeAndCreatorOrStarter)
{
    const juce::String dot (juce::CharPointer_UTF8 ("  \xc2\xb7  "));
    struct Case
    {
        EkkoraEditor::Entry entry;
        juce::String expected;
    };

    const Case cases[] = {
        { { {}, "Kitchen", "reverb", "A", "ekkora", true }, "Starter" + dot + "Reverb" },
        { { {}, "Garage", "delay", "A", "ekkora", true }, "Starter" + dot + "Delay" },
        { { {}, "Mine", "reverb", "A", "ana", false }, "Reverb" + dot + "Grade A" + dot + "@ana" },
        { { {}, "Mine", "reverb", "", "ana", false }, "Reverb" + dot + "@ana" },
        { { {}, "Mine", "delay", "C", "", false }, "Delay" + dot + "Grade C" },
        { { {}, "Mine", "eq", "", "", false }, "EQ" },
        { { {}, "Mine", "Eq", "", "", false }, "Eq" },
        { { {}, "Mine", "reverb hall", "", "", false }, "Reverb hall" },
        { { {}, "Mine", "", "", "", false }, "" },
    };

    for (const auto& c : cases)
        EXPECT_EQ (EkkoraEditor::entryDetailsText (c.entry), c.expected) << c.entry.type << " / " << c.entry.grade;
}

// Row -1 and row 2 lie outside the two listed rooms and must load nothing. Row 1 is Beta by name
// order, a delay room, which sets mode to 1.
TEST_F (LibraryListTest, ClickingARowLoadsItsRoomAndOutOfRangeRowsDoNothing)
{
    libraryRoom ("a.ekkora", { "Alpha" });
    const auto second = libraryRoom ("b.ekkora", { "Beta", "delay" });
    openEditor();

    editor->loadFromLibrary (-1);
    editor->loadFromLibrary (2);
    EXPECT_TRUE (processor->roomFile.isEmpty());

    editor->loadFromLibrary (1);
    EXPECT_EQ (processor->roomFile, second.getFullPathName());
    EXPECT_EQ (processor->apvts.getRawParameterValue ("mode")->load(), 1.0f);
    EXPECT_TRUE (editor->statusMessage.isEmpty());
}

// The list still holds the deleted file, so the click reaches the loader, whose error becomes the
// status message.
TEST_F (LibraryListTest, AClickOnARoomThatVanishedShowsTheLoadersError)
{
    const auto file = libraryRoom ("a.ekkora", { "Alpha" });
    openEditor();
    file.deleteFile();

    editor->loadFromLibrary (0);

    EXPECT_EQ (editor->statusMessage, "Couldn't open a.ekkora.");
}

// The rescan after a change from the link service runs off the message thread; its rows arrive
// through the message loop.
TEST_F (LibraryListTest, ChangesFromThePhoneRescanAndCountTheNewRooms)
{
    libraryRoom ("a.ekkora", { "Alpha" });
    openEditor();

    // The lambda returns whether the row count reached the target within ten seconds; ASSERT stops
    // the test there rather than checking stale rows.
    const auto announceAndWaitFor = [this] (int rows) {
        editor->changeListenerCallback (nullptr);
        return runMessageLoopUntil ([&] { return editor->getNumRows() == rows; }, std::chrono::seconds (10));
    };

    libraryRoom ("b.ekkora", { "Beta" });
    libraryRoom ("c.ekkora", { "Gamma" });
    // Two rooms were added since the last scan, so the message counts two.
    ASSERT_TRUE (announceAndWaitFor (3));
    EXPECT_EQ (editor->statusMessage, "2 new rooms from your phone");

    libraryRoom ("d.ekkora", { "Delta" });
    ASSERT_TRUE (announceAndWaitFor (4));
    EXPECT_EQ (editor->statusMessage, "1 new room from your phone");

    library().getChildFile ("d.ekkora").deleteFile();
    // A deletion adds no rooms, and the message expected afterwards is the one from the earlier
    // rescan.
    ASSERT_TRUE (announceAndWaitFor (3));
    EXPECT_EQ (editor->statusMessage, "1 new room from your phone");
}
} // namespace
} // namespace editortest
