/*
 * Implements the make command. The impulse response's origin comes from its file via
 * importedFileOrigin, and the room options may override it. makeRoomFromImpulseResponse then
 * builds the room bytes under a progress display, and writeRoomFile writes them to the second file
 * argument. Option errors exit with code 2, a failed build with 1.
 */
#include "MakeCommand.h"

#include "RoomOutput.h"
#include "TerminalProgress.h"

#include "rooms/ImpulseResponseImport.h"

juce::String makeUsage()
{
    return "Usage: ekkora-room make IR.wav OUT.ekkora [--name NAME] [--type reverb|delay|eq]\n"
           "Makes a room of an impulse response (.wav, .aif or .aiff; mono or stereo, the first two channels\n"
           "of more; up to 60 s), as the window's import does: the analysis measures the ISO 3382-1 values,\n"
           "taps, tone curve, rt60_mid and INR, the grade follows from the INR (A from 60 dB, B from 45 dB,\n"
           "C below), the audio is kept as 32-bit float at its own rate. The name is the file's, the type\n"
           "reverb, unless --name and --type say otherwise. OUT is replaced when it exists.";
}

int runMakeCommand (const juce::StringArray& args, std::ostream& out, std::ostream& errors)
{
    CommandLine line;
    juce::String error;

    // Two file arguments; only the room options take values, and there are no switches.
    if (! parseCommandLine (args, { 2, roomOptionNames(), {} }, line, error))
        return reportFailure (errors, error, exitcode::wrongUsage);

    const auto source = fileArgument (line.files[0]);
    auto origin = importedFileOrigin (source);

    // Options are applied before the lengthy analysis, so a bad room option fails at once.
    if (! applyRoomOptions (line, origin, error))
        return reportFailure (errors, error, exitcode::wrongUsage);

    juce::MemoryBlock room;
    bool made = false;
    {
        TerminalProgress progress ("Analysing");
        made = makeRoomFromImpulseResponse (source, origin, room, error, [&] (double done) { progress.update (done); });
    }

    if (! made)
        return reportFailure (errors, error, exitcode::failed);

    return writeRoomFile (room, fileArgument (line.files[1]), out, errors);
}
