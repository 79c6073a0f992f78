/*
 * Shared helpers for the room tool's commands: the option names and parsing for a made room's name
 * and type, writing a room file, and resolving path arguments against the working folder.
 * writeRoomFile parses the bytes back after writing them, so the summary it prints is what a
 * reader of the file gets.
 */
#include "RoomOutput.h"

#include "rooms/RoomFile.h"
#include "rooms/RoomMetadataText.h"
#include "rooms/StoredAnalysis.h"

juce::StringArray roomOptionNames()
{
    return { "--name", "--type" };
}

bool applyRoomOptions (const CommandLine& line, RoomOrigin& origin, juce::String& error)
{
    origin.name = line.text ("--name", origin.name);
    origin.type = line.text ("--type", origin.type);

    // The check runs after both options are applied, so an origin whose own type is not one of the
    // three modes fails even when --type is not given.
    if (! juce::StringArray { "reverb", "delay", "eq" }.contains (origin.type))
    {
        error = "--type must be reverb, delay or eq.";
        return false;
    }

    return true;
}

int writeRoomFile (const juce::MemoryBlock& room, const juce::File& file, std::ostream& out, std::ostream& errors)
{
    if (! file.replaceWithData (room.getData(), room.getSize()))
        return reportFailure (errors, "Couldn't write " + file.getFullPathName() + ".", exitcode::failed);

    EkkoraData written;
    juce::String error;

    // The written block is parsed again rather than trusted; a block that does not parse is
    // reported as a failure after the file on disk has already been replaced.
    if (! parseEkkora (room, written, error))
        return reportFailure (errors, file.getFileName() + ": " + error, exitcode::failed);

    // The INR is not read from the parsed room but taken from the stored analysis, built from the
    // room and the block's metadata object.
    const auto analysis = storedAnalysis (written, roomMetadataObject (room));
    out << "Wrote " << file.getFileName() << ": \"" << written.name << "\", " << written.type << ", grade "
        << written.grade << ", rt60_mid " << roomfile::formatNumber (written.rt60Mid) << " s, INR "
        << roomfile::formatNumber (analysis.inrMidDb) << " dB at mid frequencies." << std::endl;
    return exitcode::ok;
}

juce::File fileArgument (const juce::String& path)
{
    return juce::File::getCurrentWorkingDirectory().getChildFile (path);
}
