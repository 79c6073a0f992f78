/*
 * Loads and saves WAVE audio for the command-line tools. Reading loads the whole file into memory,
 * hands the bytes to readWaveAudio (the decoder room files use) and then refuses more than two
 * channels. Writing goes through the framework's WavAudioFormat at 32 bits per sample. Both
 * functions report failure as false with one sentence in error, and readWaveFile leaves audio and
 * sampleRate untouched unless it succeeds.
 */
#include "WaveFiles.h"

#include "rooms/RoomAudio.h"

#include <juce_audio_formats/juce_audio_formats.h>

// Read through the same guarded reader as room files: the input is a file from anywhere too.
bool readWaveFile (const juce::File& file, juce::AudioBuffer<float>& audio, double& sampleRate, juce::String& error)
{
    juce::MemoryBlock bytes;

    if (! file.existsAsFile() || ! file.loadFileAsData (bytes))
    {
        error = "Couldn't open " + file.getFileName() + ".";
        return false;
    }

    DecodedAudio wave;

    // The decoder gets a pointer and a length over the loaded bytes, and any decoder failure is
    // reported as the file not being WAVE.
    if (! readWaveAudio ({ static_cast<const uint8_t*> (bytes.getData()), bytes.getSize() }, wave))
    {
        error = file.getFileName() + " isn't a WAVE file.";
        return false;
    }

    // The check uses the file's own channel count: a three-channel file fails here with a message
    // naming 3 channels.
    if (wave.channelsInFile > 2)
    {
        error = file.getFileName() + " has " + juce::String (wave.channelsInFile)
                + " channels; only mono and stereo files can be rendered.";
        return false;
    }

    audio = std::move (wave.audio);
    sampleRate = wave.sampleRate;
    return true;
}

bool writeFloatWaveFile (const juce::File& file, const juce::AudioBuffer<float>& audio, double sampleRate, juce::String& error)
{
    const auto cantWrite = [&] {
        error = "Couldn't write " + file.getFullPathName() + ".";
        return false;
    };

    // The framework's file output stream keeps existing content and writes after it, so the old
    // file is deleted first to be replaced.
    file.deleteFile();
    auto stream = file.createOutputStream();

    if (stream == nullptr || stream->failedToOpen())
        return cantWrite();

    juce::WavAudioFormat wav;
    // Asks for 32 bits per sample, which the WAV writer stores as float, with no metadata and
    // quality option 0.
    std::unique_ptr<juce::AudioFormatWriter> writer (
        wav.createWriterFor (stream.get(), sampleRate, (unsigned int) audio.getNumChannels(), 32, {}, 0));

    if (writer == nullptr)
        return cantWrite();

    // Until this release, a failed createWriterFor leaves the stream owned by the unique_ptr,
    // which closes it on return.
    stream.release(); // the writer owns it now

    if (! writer->writeFromAudioSampleBuffer (audio, 0, audio.getNumSamples()))
        return cantWrite();

    writer.reset(); // completes the header

    return true;
}
