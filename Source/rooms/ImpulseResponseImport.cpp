/*
 * Builds a room file from an impulse response and, for an import, places it in the library.
 * importImpulseResponse calls makeRoomFromImpulseResponse, which reads and checks the file and
 * then makes the room bytes. Only after that succeeds does it try placeRoomInLibrary, and written
 * is set only when placement did not fail.
 */
#include "ImpulseResponseImport.h"

#include "ImpulseResponseFile.h"
#include "LibraryNaming.h"

bool makeRoomFromImpulseResponse (const juce::File& source, const RoomOrigin& origin, juce::MemoryBlock& roomBytes,
                                  juce::String& error, const std::function<void (double)>& progress)
{
    DecodedAudio response;

    if (! readImpulseResponse (source, response, error))
        return false;

    roomBytes = makeRoomFile (response, origin, progress);
    return true;
}

bool importImpulseResponse (const juce::File& source, const juce::File& library, juce::File& written, juce::String& error,
                            const std::function<void (double)>& progress)
{
    juce::MemoryBlock room;

    if (! makeRoomFromImpulseResponse (source, importedFileOrigin (source), room, error, progress))
        return false;

    const auto placement = placeRoomInLibrary (room, library, libraryFileNameForImportedFile (source));

    if (placement.failed)
    {
        error = "Couldn't write " + placement.file.getFileName() + " into the library.";
        return false;
    }

    written = placement.file;
    return true;
}
