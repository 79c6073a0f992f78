/*
 * Implements the deconvolve command. It reads the recording and the sweep as WAVE files, requires
 * them to share one sample rate and turns the recording into an impulse response with
 * responseFromSweepRecording under a progress display. It then writes the response as 32-bit float
 * WAVE. Read failures, write failures and a rate mismatch exit with code 1, wrong arguments with
 * 2, and success prints one line with the response's length and channel count.
 */
#include "DeconvolveCommand.h"

#include "RoomOutput.h"
#include "SweepMeasurement.h"
#include "TerminalProgress.h"
#include "WaveFiles.h"

juce::String deconvolveUsage()
{
    return "Usage: ekkora-room deconvolve RECORDING.wav SWEEP.wav OUT.wav\n"
           "Turns a recording of an exponential sweep (as ekkora-room sweep writes it) into the impulse\n"
           "response of the space: the sweep's inverse filter leaves the harmonic distortion of speaker and\n"
           "microphone before the linear response, where it is cut off, and the response is trimmed where it\n"
           "sinks into the noise. The recording must be at the sweep's rate and start no later than the sweep;\n"
           "any time it starts earlier stays as silence at the start of the response. OUT is 32-bit float\n"
           "WAVE, stereo for a stereo recording; make a room of it with: ekkora-room make OUT.wav ROOM.ekkora";
}

int runDeconvolveCommand (const juce::StringArray& args, std::ostream& out, std::ostream& errors)
{
    CommandLine line;
    juce::String error;

    // Exactly three file arguments, and no options are accepted.
    if (! parseCommandLine (args, { 3, {}, {} }, line, error))
        return reportFailure (errors, error, exitcode::wrongUsage);

    juce::AudioBuffer<float> recording, sweep, response;
    double recordingRate = 0.0, sweepRate = 0.0;

    // The recording is read first, and the sweep is not read once the recording fails, so error
    // holds the first failure only.
    if (! readWaveFile (fileArgument (line.files[0]), recording, recordingRate, error)
        || ! readWaveFile (fileArgument (line.files[1]), sweep, sweepRate, error))
        return reportFailure (errors, error, exitcode::failed);

    // Rates are compared exactly: a 44 100 Hz recording against a 48 000 Hz sweep fails, with both
    // numbers in the message.
    if (recordingRate != sweepRate)
        return reportFailure (errors, "The recording is at " + juce::String (recordingRate) + " Hz and the sweep at "
                                          + juce::String (sweepRate) + " Hz; record at the sweep's rate.",
                              exitcode::failed);

    bool measured = false;
    {
        TerminalProgress progress ("Deconvolving");
        measured = responseFromSweepRecording (recording, sweep, sweepRate, response, error,
                                               [&] (double done) { progress.update (done); });
    }

    const auto file = fileArgument (line.files[2]);

    // A failed deconvolution skips the write, so no file is touched and error holds the
    // deconvolution's message.
    if (! measured || ! writeFloatWaveFile (file, response, sweepRate, error))
        return reportFailure (errors, error, exitcode::failed);

    // Length in seconds is frames over rate: 96 000 frames at 48 000 Hz print as 2 s.
    out << "Wrote " << file.getFileName() << ": " << response.getNumSamples() / sweepRate << " s, "
        << (response.getNumChannels() == 2 ? "stereo" : "mono") << "." << std::endl;
    return exitcode::ok;
}
