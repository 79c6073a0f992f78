/*
 * Moves rooms into the editor's library and out of it into the processor: scanning the library
 * folder into entries, loading a row, taking dropped or chosen files, revealing the folder, and
 * taking rows rescanned after a change broadcast. Room files are parsed first and copied into the
 * library unless already inside it; impulse-response files go to roomImport, which turns them into
 * rooms later. Each load writes its result to statusMessage, empty on success, and the editor
 * repaints.
 */
#include "PluginEditor.h"

#include "editor/FolderReveal.h"
#include "rooms/LibraryScan.h"
#include "PluginProcessor.h"
#include "rooms/EkkoraData.h"
#include "rooms/ImpulseResponseFile.h"
#include "rooms/LibraryNaming.h"
#include "rooms/RoomFile.h"
#include "rooms/SupportFolder.h"

namespace
{
bool isRoomFilePath (const juce::String& path)
{
    return path.endsWithIgnoreCase (".ekkora");
}

bool isImpulseResponsePath (const juce::String& path)
{
    return hasImpulseResponseExtension (juce::File (path));
}

juce::String newRoomsMessage (int count)
{
    return juce::String (count) + (count == 1 ? " new room" : " new rooms") + " from your phone";
}

// Where a dropped room ends up in the library, or a message for the user when it can't get there.
struct DropOutcome
{
    juce::File room;
    juce::String failure;
};

// Parsing comes before copying, so a file that fails to parse never reaches the library; a file
// already under the library is used where it is, and any other is written under the name
// libraryFileNameForDroppedFile gives it.
DropOutcome placeDroppedRoom (const juce::File& dropped, const juce::File& library)
{
    juce::MemoryBlock bytes;
    EkkoraData parsed;
    juce::String error;

    if (! dropped.loadFileAsData (bytes) || ! parseEkkora (bytes, parsed, error))
        return { {}, dropped.getFileName() + ": " + error };

    if (dropped.isAChildOf (library))
        return { dropped, {} };

    const auto placement = placeRoomInLibrary (bytes, library, libraryFileNameForDroppedFile (dropped));

    if (placement.failed)
        return { {}, "Couldn't copy " + dropped.getFileName() + " into the library" };

    return { placement.file, {} };
}
} // namespace

void EkkoraEditor::scanLibrary()
{
    entries = scanLibraryFolder (ekkoraLibraryFolder());
    list.updateContent();
    revealActiveRow();
    repaint();
}

void EkkoraEditor::loadFromLibrary (int row)
{
    if (! juce::isPositiveAndBelow (row, entries.size()))
        return;

    juce::String error;
    statusMessage = processor.loadFile (entries.getReference (row).file, error) ? juce::String() : error;
    list.repaint();
    repaint();
}

bool EkkoraEditor::isInterestedInFileDrag (const juce::StringArray& paths)
{
    // A drag is taken if any one path is a room file or an impulse response; other paths in it are
    // ignored on drop.
    return std::any_of (paths.begin(), paths.end(), isRoomFilePath)
           || std::any_of (paths.begin(), paths.end(), isImpulseResponsePath);
}

void EkkoraEditor::fileDragEnter (const juce::StringArray&, int, int)
{
    dragHover = true;
    repaint();
}

void EkkoraEditor::fileDragExit (const juce::StringArray&)
{
    dragHover = false;
    repaint();
}

void EkkoraEditor::filesDropped (const juce::StringArray& paths, int, int)
{
    dragHover = false;
    const auto library = ekkoraLibraryFolder();
    // The folder is made first so placing a room has somewhere to write, even on first use.
    library.createDirectory();

    juce::File added;
    juce::String failure;
    juce::Array<juce::File> impulseResponses;

    for (const auto& path : paths)
    {
        const juce::File dropped (path);

        if (hasImpulseResponseExtension (dropped))
            impulseResponses.add (dropped);

        if (! dropped.hasFileExtension ("ekkora"))
            continue;

        const auto outcome = placeDroppedRoom (dropped, library);

        // With several room files, the first that lands is the one loaded and the rest only join
        // the library; of several failures only the last is kept, and it is shown only when no
        // room was loaded.
        if (outcome.failure.isNotEmpty())
            failure = outcome.failure;
        else if (added == juce::File())
            added = outcome.room;
    }

    // Rescanning before loading makes copied rooms appear as rows.
    scanLibrary();

    if (added != juce::File())
    {
        juce::String error;
        statusMessage = processor.loadFile (added, error) ? juce::String() : error;
    }
    else if (failure.isNotEmpty())
    {
        statusMessage = failure;
    }

    // Their rooms come later; one is loaded only when no room file of this drop was.
    roomImport.request (impulseResponses, library, added == juce::File());
    repaint();
}

void EkkoraEditor::openFile()
{
    // The chooser stays a member so the asynchronous dialog lives on after this returns; its
    // callback runs later on this editor.
    chooser = std::make_unique<juce::FileChooser> ("Open a Ekkora", ekkoraLibraryFolder(), "*.ekkora;*.wav;*.aif;*.aiff");
    chooser->launchAsync (juce::FileBrowserComponent::openMode | juce::FileBrowserComponent::canSelectFiles,
                          [this] (const juce::FileChooser& finished) { openChosenFile (finished.getResult()); });
}

void EkkoraEditor::openChosenFile (const juce::File& chosen)
{
    // A cancelled dialog yields an empty file, which fails this check and changes nothing.
    if (! chosen.existsAsFile())
        return;

    // An impulse response becomes a room in the library; a room file is loaded where it is.
    if (hasImpulseResponseExtension (chosen))
    {
        roomImport.request ({ chosen }, ekkoraLibraryFolder(), true);
        return;
    }

    juce::String error;
    statusMessage = processor.loadFile (chosen, error) ? juce::String() : error;
    repaint();
}

void EkkoraEditor::revealLibrary()
{
    revealFolder (ekkoraLibraryFolder());
}

void EkkoraEditor::changeListenerCallback (juce::ChangeBroadcaster*)
{
    updateLinkButton();
    // Another source of rooms may have added files, so the library is rescanned; the rows come
    // back through takeRescannedRows.
    linkRescan.request (ekkoraLibraryFolder());
}

void EkkoraEditor::takeRescannedRows (juce::Array<Entry> rows)
{
    // Only growth is announced: 10 rows before and 13 after shows "3 new rooms from your phone",
    // while a shrink or equal count keeps the previous message.
    const int before = entries.size();
    entries = std::move (rows);
    list.updateContent();
    revealActiveRow();

    if (entries.size() > before)
        statusMessage = newRoomsMessage (entries.size() - before);

    repaint();
}
