/*
 * Checks how the editor takes files dropped on it or chosen through a file dialog into the room
 * library. A drop is accepted when any file is a room or an impulse response, matching extensions
 * in any case. An accepted room is copied into the library under a free numbered name unless
 * identical bytes are already there. Files already inside the library are loaded where they are.
 * Failures set a status message only when nothing succeeded. The EditorTest fixture supplies the
 * editor, the processor, the library and outside folders, and helpers that write rooms.
 */
#include "EditorFixture.h"

namespace editortest
{
namespace
{
using LibraryDropTest = EditorTest;

// The editor's drag callbacks take path strings, not File objects.
juce::StringArray pathsOf (std::initializer_list<juce::File> files)
{
    juce::StringArray paths;

    for (const auto& file : files)
        paths.add (file.getFullPathName());

    return paths;
}

// The return value of loadFileAsData is not checked, so a missing file yields an empty block.
juce::MemoryBlock bytesOf (const juce::File& file)
{
    juce::MemoryBlock bytes;
    file.loadFileAsData (bytes);
    return bytes;
}

// One qualifying file is enough to accept a mixed list. A name that is only "ekkora" with no dot,
// an mp3, and an empty list are refused.
TEST_F (LibraryDropTest, AcceptsADragOnlyWhenItCarriesARoomFileOrAnImpulseResponse)
{
    openEditor();
    const struct
    {
        juce::StringArray paths;
        bool accepted;
    } cases[] = {
        { { "/a/kitchen.ekkora" }, true },
        { { "/a/KITCHEN.EKKORA" }, true },
        { { "/a/notes.txt", "/a/hall.Ekkora" }, true },
        { { "/a/notes.txt", "/a/hall.wav" }, true },
        { { "/a/hall.AIFF" }, true },
        { { "/a/hall.aif" }, true },
        { { "/a/notes.txt", "/a/song.mp3" }, false },
        { { "/a/ekkora" }, false },
        { {}, false },
    };

    for (const auto& c : cases)
        EXPECT_EQ (editor->isInterestedInFileDrag (c.paths), c.accepted) << c.paths.joinIntoString (" ");
}

// The hover flag must also clear on a drop, not only on exit, or the highlight would stay after a
// successful drop.
TEST_F (LibraryDropTest, DragHoverFollowsEnterExitAndDrop)
{
    openEditor();
    const auto room = outsideRoom ("kitchen.ekkora");

    editor->fileDragEnter (pathsOf ({ room }), 10, 10);
    EXPECT_TRUE (editor->dragHover);
    editor->fileDragExit (pathsOf ({ room }));
    EXPECT_FALSE (editor->dragHover);

    editor->fileDragEnter (pathsOf ({ room }), 10, 10);
    editor->filesDropped (pathsOf ({ room }), 10, 10);
    EXPECT_FALSE (editor->dragHover);
}

// The processor loads the library copy, not the dropped original, and a success leaves the status
// message empty.
TEST_F (LibraryDropTest, ADroppedRoomIsCopiedListedAndLoaded)
{
    openEditor();
    const auto room = outsideRoom ("kitchen.ekkora", { "Kitchen", "delay" });

    editor->filesDropped (pathsOf ({ room }), 0, 0);

    const auto copy = library().getChildFile ("kitchen.ekkora");
    EXPECT_EQ (bytesOf (copy), bytesOf (room));
    EXPECT_EQ (listedNames(), juce::StringArray ({ "Kitchen" }));
    EXPECT_EQ (processor->roomFile, copy.getFullPathName());
    EXPECT_TRUE (editor->statusMessage.isEmpty());
}

// "kitchen" and "kitchen 2" already hold different rooms, so the new one becomes "kitchen 3".
// Listing sorts by room name, not file name.
TEST_F (LibraryDropTest, ADifferentRoomOfTheSameNameGetsTheNextFreeNumber)
{
    libraryRoom ("kitchen.ekkora", { "Old Kitchen" });
    libraryRoom ("kitchen 2.ekkora", { "Other Kitchen" });
    openEditor();
    const auto room = outsideRoom ("kitchen.ekkora", { "New Kitchen" });

    editor->filesDropped (pathsOf ({ room }), 0, 0);

    const auto third = library().getChildFile ("kitchen 3.ekkora");
    EXPECT_EQ (bytesOf (third), bytesOf (room));
    EXPECT_EQ (processor->roomFile, third.getFullPathName());
    EXPECT_EQ (listedNames(), juce::StringArray ({ "New Kitchen", "Old Kitchen", "Other Kitchen" }));
}

// The room file is cleared between the drops so the second drop is seen to load again. It finds
// the identical copy "kitchen 2" instead of writing "kitchen 3", which leaves two files.
TEST_F (LibraryDropTest, TheSameRoomDroppedTwiceIsWrittenOnceAndLoadedFromTheCopy)
{
    libraryRoom ("kitchen.ekkora", { "Old Kitchen" });
    openEditor();
    const auto room = outsideRoom ("kitchen.ekkora", { "New Kitchen" });

    editor->filesDropped (pathsOf ({ room }), 0, 0);
    processor->roomFile = {};
    editor->filesDropped (pathsOf ({ room }), 0, 0);

    EXPECT_EQ (library().findChildFiles (juce::File::findFiles, true, "*.ekkora").size(), 2);
    EXPECT_EQ (processor->roomFile, library().getChildFile ("kitchen 2.ekkora").getFullPathName());
    EXPECT_EQ (editor->getNumRows(), 2);
}

// A file anywhere under the library, even in a subfolder, counts as inside and is loaded from its
// own path.
TEST_F (LibraryDropTest, ARoomAlreadyInTheLibraryIsLoadedWithoutACopy)
{
    const auto inside = libraryRoom ("sub/hall.ekkora", { "Hall" });
    openEditor();

    editor->filesDropped (pathsOf ({ inside }), 0, 0);

    EXPECT_EQ (library().findChildFiles (juce::File::findFiles, true, "*.ekkora").size(), 1);
    EXPECT_EQ (processor->roomFile, inside.getFullPathName());
}

// All three are copied and listed in name order, but only the first in drop order is loaded.
TEST_F (LibraryDropTest, SeveralRoomsAreAllAddedAndTheFirstIsLoaded)
{
    openEditor();
    const auto first = outsideRoom ("one.ekkora", { "One" });
    const auto second = outsideRoom ("two.ekkora", { "Two" });
    const auto third = outsideRoom ("three.ekkora", { "Three" });

    editor->filesDropped (pathsOf ({ first, second, third }), 0, 0);

    EXPECT_EQ (listedNames(), juce::StringArray ({ "One", "Three", "Two" }));
    EXPECT_EQ (processor->roomFile, library().getChildFile ("one.ekkora").getFullPathName());
}

// A success in the same drop silences the broken file's error.
TEST_F (LibraryDropTest, AnInvalidFileBesideAValidRoomShowsNoError)
{
    openEditor();
    const auto broken = writeFile (outside.getChildFile ("broken.ekkora"), roombytes::block ("not a room"));
    const auto room = outsideRoom ("good.ekkora", { "Good" });

    editor->filesDropped (pathsOf ({ broken, room }), 0, 0);

    EXPECT_EQ (listedNames(), juce::StringArray ({ "Good" }));
    EXPECT_EQ (processor->roomFile, library().getChildFile ("good.ekkora").getFullPathName());
    EXPECT_TRUE (editor->statusMessage.isEmpty());
}

// The cases run one after another on the same editor, and each holds only failures. The message
// names the last failing file: broken then empty shows empty's error. A missing file shows its
// name with an empty reason.
TEST_F (LibraryDropTest, FailuresAloneShowTheLastFilesMessage)
{
    openEditor();
    const auto broken = writeFile (outside.getChildFile ("broken.ekkora"), roombytes::block ("not a room"));
    const auto empty = writeFile (outside.getChildFile ("empty.ekkora"),
                                  roombytes::block (roombytes::canonicalRoom (R"({"format":"other"})", roombytes::ramp (8))));
    const auto missing = outside.getChildFile ("missing.ekkora");

    const struct
    {
        juce::StringArray paths;
        juce::String expected;
    } cases[] = {
        { pathsOf ({ broken }), "broken.ekkora: This isn't a Ekkora file." },
        { pathsOf ({ broken, empty }), "empty.ekkora: This file has no Ekkora room inside it." },
        { pathsOf ({ missing }), "missing.ekkora: " },
    };

    for (const auto& c : cases)
    {
        editor->filesDropped (c.paths, 0, 0);
        EXPECT_EQ (editor->statusMessage, c.expected);
    }

    EXPECT_EQ (editor->getNumRows(), 0);
    EXPECT_TRUE (processor->roomFile.isEmpty());
}

// The library path is taken by a plain file, so the copy fails, the copy message is shown, and
// nothing is loaded.
TEST_F (LibraryDropTest, ARoomThatCannotBeWrittenShowsTheCopyMessage)
{
    openEditor();
    const auto room = outsideRoom ("kitchen.ekkora");
    // A plain file where the Library folder should be: nothing can be written into it, even by root.
    library().deleteRecursively();
    writeFile (library(), roombytes::block ("in the way"));

    editor->filesDropped (pathsOf ({ room }), 0, 0);

    EXPECT_EQ (editor->statusMessage, "Couldn't copy kitchen.ekkora into the library");
    EXPECT_TRUE (processor->roomFile.isEmpty());
}

// A file that is neither a room nor an impulse response is skipped without touching the status
// message or the list.
TEST_F (LibraryDropTest, OtherFilesAreIgnoredAndLeaveTheMessageAlone)
{
    openEditor();
    editor->statusMessage = "earlier";
    const auto text = writeFile (outside.getChildFile ("notes.txt"), roombytes::block ("hello"));

    editor->filesDropped (pathsOf ({ text }), 0, 0);

    EXPECT_EQ (editor->statusMessage, "earlier");
    EXPECT_EQ (editor->getNumRows(), 0);
}

// A file chosen from outside is loaded where it lies: nothing is copied into the library and the
// list stays empty.
TEST_F (LibraryDropTest, ARoomOpenedFromOutsideIsLoadedButNotListed)
{
    openEditor();
    const auto room = outsideRoom ("far.ekkora", { "Far Away" });

    editor->openChosenFile (room);

    EXPECT_EQ (processor->roomFile, room.getFullPathName());
    EXPECT_EQ (editor->getNumRows(), 0);
    EXPECT_FALSE (library().getChildFile ("far.ekkora").exists());
}

// Both an invalid File and a folder are ignored without a message or a load.
TEST_F (LibraryDropTest, OpeningNothingOrAFolderChangesNothing)
{
    openEditor();
    editor->statusMessage = "earlier";

    editor->openChosenFile ({});
    editor->openChosenFile (outside);

    EXPECT_EQ (editor->statusMessage, "earlier");
    EXPECT_TRUE (processor->roomFile.isEmpty());
}
} // namespace
} // namespace editortest
