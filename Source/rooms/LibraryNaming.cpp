/*
 * Chooses library file names and writes a room's bytes under the first usable one. The naming
 * functions return a first candidate and a base name. placeRoomInLibrary tries the first
 * candidate, then numbered names from 2 upward, and stops at the first name that does not exist or
 * already holds identical bytes.
 */
#include "LibraryNaming.h"

namespace
{
bool holdsExactly (const juce::File& file, const juce::MemoryBlock& bytes)
{
    // Comparing sizes first avoids loading any file whose length already differs.
    if (! file.existsAsFile() || file.getSize() != (juce::int64) bytes.getSize())
        return false;

    juce::MemoryBlock existing;
    return file.loadFileAsData (existing) && existing == bytes;
}

juce::String numberedCandidate (const juce::String& baseName, int number)
{
    return baseName + " " + juce::String (number) + ".ekkora";
}
} // namespace

LibraryFileName libraryFileNameForDroppedFile (const juce::File& dropped)
{
    return { dropped.getFileName(), dropped.getFileNameWithoutExtension() };
}

LibraryFileName libraryFileNameForRoomName (const juce::String& roomName)
{
    auto base = juce::File::createLegalFileName (roomName).trim();

    // A name made only of illegal characters or spaces trims to empty and gives "Room.ekkora".
    if (base.isEmpty())
        base = "Room";

    return { base + ".ekkora", base };
}

juce::String roomNameForImportedFile (const juce::File& source)
{
    return source.getFileNameWithoutExtension().trimCharactersAtStart (".").trim();
}

LibraryFileName libraryFileNameForImportedFile (const juce::File& source)
{
    return libraryFileNameForRoomName (roomNameForImportedFile (source));
}

LibraryPlacement placeRoomInLibrary (const juce::MemoryBlock& roomBytes, const juce::File& folder,
                                     const LibraryFileName& name)
{
    // An empty write would delete the target instead of creating it.
    if (roomBytes.isEmpty() || folder.createDirectory().failed())
        return { folder.getChildFile (name.firstCandidate), false, true };

    auto candidate = folder.getChildFile (name.firstCandidate);

    // With "Hall.ekkora" and "Hall 2.ekkora" both present and holding other bytes, the loop ends
    // at "Hall 3.ekkora".
    for (int number = 2; candidate.exists(); ++number)
    {
        if (holdsExactly (candidate, roomBytes))
            return { candidate, false, false };

        candidate = folder.getChildFile (numberedCandidate (name.baseName, number));
    }

    // newlyWritten and failed always come out as opposites here.
    const bool written = candidate.replaceWithData (roomBytes.getData(), roomBytes.getSize());
    return { candidate, written, ! written };
}
