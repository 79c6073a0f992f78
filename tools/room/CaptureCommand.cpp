/*
 * Runs a room capture from start to finish on one audio device. It opens a device that can both
 * play and record, settles the sweep settings and switches the device to their rate. It then plays
 * the sweep through a SweepRecorder registered as the audio callback, while the calling thread
 * polls the recorder for progress. The recording has the device's input and output latency cut
 * from its start and is refused if it clipped; otherwise it is deconvolved, analysed into room
 * bytes and written. Each failure returns at once through reportFailure: usage errors with exit
 * code 2, device or processing errors with 1.
 */
#include "CaptureCommand.h"

#include "RoomOutput.h"
#include "SweepMeasurement.h"
#include "SweepOptions.h"
#include "SweepRecorder.h"
#include "TerminalProgress.h"

#include <juce_audio_devices/juce_audio_devices.h>

#include <thread>

namespace
{
// Seconds recorded after the sweep ends so the room's decay is captured; --tail accepts 0.5 to 30.
constexpr double defaultTailSeconds = 3.0;
// A peak magnitude at or above this on any channel of the trimmed recording counts as clipping.
constexpr float clippingLevel = 0.999f;

// Opens the named device, or the default one, with up to two inputs and two outputs. Fails with one
// sentence unless the device opened can both play and record.
juce::AudioIODevice* openPlayingAndRecordingDevice (juce::AudioDeviceManager& devices, const juce::String& name,
                                                    juce::String& error)
{
    // initialise returns an error text that is empty on success. It asks for two inputs and two
    // outputs, and the name comparison below refuses any device other than the one asked for.
    const auto opened = devices.initialise (2, 2, nullptr, false, name, nullptr);
    auto* device = devices.getCurrentAudioDevice();
    // Usable only when there was no error, a device is current, at least one input and one output
    // channel are active and, if a name was given, the device is that one.
    const bool usable = opened.isEmpty() && device != nullptr && device->getActiveInputChannels().countNumberOfSetBits() > 0
                        && device->getActiveOutputChannels().countNumberOfSetBits() > 0
                        && (name.isEmpty() || device->getName() == name);

    if (! usable)
    {
        error = name.isEmpty() ? "No audio device here can both play and record; connect one, or name one with --device."
                               : "There is no audio device named \"" + name + "\" that can both play and record.";
        return nullptr;
    }

    return device;
}

bool useRate (juce::AudioDeviceManager& devices, double rate, juce::String& error)
{
    // Returns at once when the device already runs at the rate, so a rate taken from the device
    // itself needs no reset.
    auto setup = devices.getAudioDeviceSetup();

    if (setup.sampleRate == rate)
        return true;

    setup.sampleRate = rate;
    // setAudioDeviceSetup returns an error text. A device may also accept the setup yet run at
    // another rate, so the rate actually running is checked as well.
    error = devices.setAudioDeviceSetup (setup, true);

    if (error.isEmpty() && devices.getCurrentAudioDevice()->getCurrentSampleRate() == rate)
        return true;

    // Any error text from the device is replaced by this one sentence.
    error = "The audio device can't run at " + juce::String (rate) + " Hz.";
    return false;
}

juce::String levelMeter (float peak)
{
    // Peaks are floored at -60 dB, so silence reads -60.0.
    const auto db = juce::Decibels::gainToDecibels (peak, -60.0f);
    // Each bar character stands for 3 dB of a 60 dB range: a peak of -12 dBFS gives (-12 + 60) / 3
    // = 16 of 20 filled, and 0 dBFS fills all 20.
    const int filled = juce::jlimit (0, 20, (int) std::round ((db + 60.0f) / 3.0f));
    // The level is padded to five characters so the bar stays in place as the number changes
    // width.
    return "input " + juce::String (db, 1).paddedLeft (' ', 5) + " dBFS [" + juce::String::repeatedString ("=", filled)
           + juce::String::repeatedString (" ", 20 - filled) + "]";
}

// Plays and records until done, with a progress bar and a level meter; false when the device stops
// delivering before the end.
bool playAndRecord (juce::AudioDeviceManager& devices, SweepRecorder& recorder, double seconds)
{
    TerminalProgress progress ("Capturing");
    devices.addAudioCallback (&recorder);
    // The deadline allows five seconds beyond sweep and tail, so a device that stops calling back
    // ends the wait instead of hanging it.
    const auto deadline = juce::Time::getMillisecondCounterHiRes() + 1000.0 * (seconds + 5.0);

    // Polls every 50 ms on this thread while the audio thread feeds the recorder.
    while (! recorder.isFinished() && juce::Time::getMillisecondCounterHiRes() < deadline)
    {
        std::this_thread::sleep_for (std::chrono::milliseconds (50));
        progress.update (recorder.fractionDone(), levelMeter (recorder.takeInputPeak()));
    }

    // The callback is removed before the recording is used, so the audio thread no longer writes
    // into it. isFinished is asked again, so a finish that lands just after the deadline still
    // counts.
    devices.removeAudioCallback (&recorder);
    return recorder.isFinished();
}

// The recording without the frames that the device's own latency put before the sweep.
juce::AudioBuffer<float> withoutLatency (const juce::AudioBuffer<float>& recording, int latency)
{
    // Drops latency frames from the front and never keeps fewer than zero: 10 000 frames with 256
    // frames of latency keep 9 744, copied from frame 256 on.
    const int kept = juce::jmax (0, recording.getNumSamples() - latency);
    juce::AudioBuffer<float> aligned (recording.getNumChannels(), kept);

    for (int c = 0; c < recording.getNumChannels(); ++c)
        aligned.copyFrom (c, 0, recording, c, recording.getNumSamples() - kept, kept);

    return aligned;
}
} // namespace

juce::String captureUsage()
{
    return "Usage: ekkora-room capture OUT.ekkora [--device NAME] [--tail S] [--rate HZ] [--seconds S] [--from HZ]\n"
           "                           [--to HZ] [--name NAME] [--type reverb|delay|eq]\n"
           "Plays the exponential sweep (as ekkora-room sweep makes it; at the device's rate unless --rate says\n"
           "otherwise) on the default audio output, or on the device named, records the input for as long plus\n"
           "--tail seconds (default 3), takes the device's latency out, deconvolves the recording and writes the\n"
           "room, as sweep, deconvolve and make would in turn. Refuses when no device can both play and record.";
}

int runCaptureCommand (const juce::StringArray& args, std::ostream& out, std::ostream& errors)
{
    CommandLine line;
    juce::String error;
    auto valueOptions = sweepOptionNames();
    valueOptions.addArray (roomOptionNames());
    valueOptions.addArray ({ "--device", "--tail" });
    double tailSeconds = defaultTailSeconds;

    // Expects one file argument, and --tail is checked before any device is opened, so a bad value
    // is a usage error that never touches audio hardware.
    if (! parseCommandLine (args, { 1, valueOptions, {} }, line, error)
        || ! numberOption (line, "--tail", defaultTailSeconds, 0.5, 30.0, tailSeconds, error))
        return reportFailure (errors, error, exitcode::wrongUsage);

    const auto file = fileArgument (line.files[0]);
    RoomOrigin origin;
    // The room is named after the output file unless the room options say otherwise.
    origin.name = file.getFileNameWithoutExtension();

    if (! applyRoomOptions (line, origin, error))
        return reportFailure (errors, error, exitcode::wrongUsage);

    juce::AudioDeviceManager devices;
    auto* device = openPlayingAndRecordingDevice (devices, line.text ("--device"), error);

    if (device == nullptr)
        return reportFailure (errors, error, exitcode::failed);

    ekkora::SweepSettings settings;

    // The device's current rate is passed in, which per the usage text becomes the sweep's rate
    // unless --rate is given.
    if (! sweepFromOptions (line, device->getCurrentSampleRate(), settings, error))
        return reportFailure (errors, error, exitcode::wrongUsage);

    if (! useRate (devices, settings.sampleRate, error))
        return reportFailure (errors, error, exitcode::failed);

    // Re-read because changing the setup may have reopened the device, which can leave the earlier
    // pointer stale.
    device = devices.getCurrentAudioDevice();
    const auto sweep = sweepAudio (settings);
    // Tail length in frames, for example 3 s at 48 000 Hz is 144 000 frames. The recorder takes as
    // many channels as the device has active inputs.
    SweepRecorder recorder (sweep, (int) std::lround (tailSeconds * settings.sampleRate),
                            device->getActiveInputChannels().countNumberOfSetBits());

    if (! playAndRecord (devices, recorder, settings.seconds + tailSeconds))
        return reportFailure (errors, "The audio device stopped before the capture was done.", exitcode::failed);

    // Input plus output latency is the delay from sending the sweep to hearing it back, so that
    // many frames precede the sweep in the recording.
    const auto recording = withoutLatency (recorder.recording(),
                                           device->getInputLatencyInSamples() + device->getOutputLatencyInSamples());

    if (recording.getMagnitude (0, recording.getNumSamples()) >= clippingLevel)
        return reportFailure (errors, "The recording clipped; turn the input or the speaker down and capture again.",
                              exitcode::failed);

    DecodedAudio response;
    response.sampleRate = settings.sampleRate;
    bool measured = false;
    {
        TerminalProgress progress ("Deconvolving");
        measured = responseFromSweepRecording (recording, sweep, settings.sampleRate, response.audio, error,
                                               [&] (double done) { progress.update (done); });
    }

    if (! measured)
        return reportFailure (errors, error, exitcode::failed);

    // The credit names the device actually used after any rate change.
    origin.credit = "Captured by Ekkora with a sine sweep on " + device->getName() + ".";
    origin.excitation = "sweep";
    origin.created = juce::Time::getCurrentTime();
    juce::MemoryBlock room;
    {
        TerminalProgress progress ("Analysing");
        room = makeRoomFile (response, origin, [&] (double done) { progress.update (done); });
    }

    return writeRoomFile (room, file, out, errors);
}
