#pragma once

#include <juce_core/juce_core.h>

// How a room file that the program adds to the library is named: the first candidate, then
// "<base> 2.ekkora", "<base> 3.ekkora" and so on.
struct LibraryFileName
{
    juce::String firstCandidate;
    juce::String baseName;
};

// A dropped file keeps its own name; its base is that name without the extension. Any thread.
LibraryFileName libraryFileNameForDroppedFile (const juce::File& dropped);

// A downloaded room is named after the room, or "Room" when it has no usable name. Any thread.
LibraryFileName libraryFileNameForRoomName (const juce::String& roomName);

// The name of a room made from an impulse response file: the file's name without its extension and
// without leading dots, so that neither the room nor its file ends up hidden. Any thread.
juce::String roomNameForImportedFile (const juce::File& source);

// A room made from an impulse response file is named after it, with ".ekkora" ("kitchen.wav" gives
// "kitchen.ekkora", then "kitchen 2.ekkora"...), made legal as a downloaded room's name is. Any thread.
LibraryFileName libraryFileNameForImportedFile (const juce::File& source);

struct LibraryPlacement
{
    // The room's file in the folder; when writing failed, the file that could not be written.
    juce::File file;
    // False when a file with exactly these bytes was already there and was taken as it is.
    bool newlyWritten = false;
    bool failed = false;
};

// Puts the room's bytes into the folder under the first name that is free or already holds exactly
// these bytes, creating the folder when needed. Files that hold anything else are never touched;
// a new file appears whole (written beside it, then renamed). The caller words any failure.
// Any thread; concurrent placements into one folder do not coordinate.
LibraryPlacement placeRoomInLibrary (const juce::MemoryBlock& roomBytes, const juce::File& folder,
                                     const LibraryFileName& name);
