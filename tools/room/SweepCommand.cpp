/*
 * Implements the sweep command. It parses one file argument and the sweep options, renders the
 * sweep at sweepPeak as one float channel, writes it as WAVE and reports its length, range and
 * rate. Parse and option errors exit with the wrong-usage code, and a failed write exits with the
 * failure code.
 */
#include "SweepCommand.h"

#include "RoomOutput.h"
#include "SweepOptions.h"
#include "WaveFiles.h"

juce::String sweepUsage()
{
    return "Usage: ekkora-room sweep OUT.wav [--rate HZ] [--seconds S] [--from HZ] [--to HZ]\n"
           "Writes an exponential sine sweep (default 48000 Hz, 10 s, 20 Hz to 20 kHz) at -6 dBFS, faded in\n"
           "over its first half octave and out over its last twelfth of an octave, as 32-bit float WAVE.\n"
           "Play it in a space, record from the moment it starts until the room is quiet again, and turn the\n"
           "recording into an impulse response with: ekkora-room deconvolve RECORDING.wav OUT.wav IR.wav";
}

int runSweepCommand (const juce::StringArray& args, std::ostream& out, std::ostream& errors)
{
    CommandLine line;
    juce::String error;
    ekkora::SweepSettings settings;

    // At this command's default rate of 48000 Hz, the default --to is min(20000, 0.45 · 48000 =
    // 21600), so 20000 Hz.
    if (! parseCommandLine (args, { 1, sweepOptionNames(), {} }, line, error)
        || ! sweepFromOptions (line, 48000.0, settings, error))
        return reportFailure (errors, error, exitcode::wrongUsage);

    const auto file = fileArgument (line.files[0]);

    // The error text from a failed write is passed on unchanged.
    if (! writeFloatWaveFile (file, sweepAudio (settings), settings.sampleRate, error))
        return reportFailure (errors, error, exitcode::failed);

    out << "Wrote " << file.getFileName() << ": " << settings.seconds << " s from " << settings.fromHz << " Hz to "
        << settings.toHz << " Hz at " << settings.sampleRate << " Hz." << std::endl;
    return exitcode::ok;
}
