/*
 * Runs the project's state writer and its renderer as child processes. Each call works in its own
 * new temporary folder and exchanges files through it. The folder is deleted afterwards, whether
 * or not the run succeeded. A child that does not finish within 60 seconds, or exits with a code
 * other than zero, counts as a failure, and its captured output goes into the error text.
 */
#include "ProjectTools.h"

#include "common/TempFolder.h"

#include <juce_audio_formats/juce_audio_formats.h>

namespace hosting
{
namespace
{
bool run (const juce::StringArray& command, juce::String& error)
{
    juce::ChildProcess child;

    if (! child.start (command))
    {
        error = "cannot start " + command[0];
        return false;
    }

    // The output is read until the child closes it, so it is available for the failure message.
    const auto output = child.readAllProcessOutput();

    // Timing out counts as failure, just like a nonzero exit code.
    if (! child.waitForProcessToFinish (60000) || child.getExitCode() != 0)
    {
        error = command.joinIntoString (" ") + " failed: " + output;
        return false;
    }

    return true;
}

bool writeWave (const juce::File& file, const juce::AudioBuffer<float>& audio)
{
    // The old file is deleted first because JUCE's file output stream appends to an existing file.
    file.deleteFile();
    std::unique_ptr<juce::OutputStream> stream (file.createOutputStream());
    // The writer is always 32-bit at 48 kHz, whatever rate the audio was meant for.
    std::unique_ptr<juce::AudioFormatWriter> writer (
        stream == nullptr ? nullptr
                          : juce::WavAudioFormat().createWriterFor (stream.get(), 48000.0, (unsigned int) audio.getNumChannels(),
                                                                    32, {}, 0));
    if (writer == nullptr)
        return false;

    // The writer takes ownership only once it exists; on failure, the unique_ptr still deletes the
    // stream.
    stream.release(); // the writer owns it now
    return writer->writeFromAudioSampleBuffer (audio, 0, audio.getNumSamples());
}

bool readWave (const juce::File& file, juce::AudioBuffer<float>& audio)
{
    std::unique_ptr<juce::AudioFormatReader> reader (juce::WavAudioFormat().createReaderFor (file.createInputStream().release(), true));

    if (reader == nullptr)
        return false;

    // The buffer takes the file's channel count and length.
    audio.setSize ((int) reader->numChannels, (int) reader->lengthInSamples);
    return reader->read (&audio, 0, audio.getNumSamples(), 0, true, true);
}

juce::StringArray settingArguments (const Session& session)
{
    juce::StringArray arguments;

    for (const auto& setting : session.settings)
        arguments.addArray ({ "--set", setting });

    return arguments;
}
} // namespace

bool savedState (const Session& session, juce::MemoryBlock& state, juce::String& error)
{
    const auto folder = makeUniqueTempFolder ("ekkora-state");
    const auto file = folder.getChildFile ("session.state");
    // The state writer takes its settings as bare arguments after the starter, with no --set.
    juce::StringArray command { EKKORA_STATE_WRITER, file.getFullPathName(), session.starter };
    command.addArray (session.settings);

    // The file is read only if the process succeeded, and the folder is removed either way.
    const bool written = run (command, error) && file.loadFileAsData (state);
    folder.deleteRecursively();
    return written;
}

bool renderWithTool (const Session& session, const juce::AudioBuffer<float>& input, int blockSize, double bpm,
                     juce::AudioBuffer<float>& output, juce::String& error)
{
    const auto folder = makeUniqueTempFolder ("ekkora-render");
    const auto in = folder.getChildFile ("in.wav"), out = folder.getChildFile ("out.wav");
    juce::StringArray command { EKKORA_RENDER, in.getFullPathName(), out.getFullPathName(), "--starter", session.starter,
                                "--block", juce::String (blockSize), "--bpm", juce::String (bpm) };
    command.addArray (settingArguments (session));

    // The lambda returns at one point so that every path still reaches the folder removal. When
    // run fails it has already filled in error.
    const auto rendered = [&] {
        if (! writeWave (in, input))
            error = "cannot write " + in.getFullPathName();
        else if (! run (command, error))
            return false;
        else if (! readWave (out, output))
            error = "cannot read " + out.getFullPathName();
        else
            return true;

        return false;
    }();

    folder.deleteRecursively();
    return rendered;
}
} // namespace hosting
