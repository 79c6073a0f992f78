#include "WaveFiles.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <limits>

bool readWaveFile (const juce::File& file, juce::AudioBuffer<float>& audio, double& sampleRate, juce::String& error)
{
    auto stream = file.createInputStream();

    if (! file.existsAsFile() || stream == nullptr)
    {
        error = "Couldn't open " + file.getFileName() + ".";
        return false;
    }

    const auto fileSize = stream->getTotalLength();
    juce::WavAudioFormat wav;
    std::unique_ptr<juce::AudioFormatReader> reader (wav.createReaderFor (stream.release(), true));

    if (reader == nullptr || reader->sampleRate <= 0.0 || reader->bitsPerSample <= 0)
    {
        error = file.getFileName() + " isn't a WAVE file.";
        return false;
    }

    if (reader->numChannels < 1 || reader->numChannels > 2)
    {
        error = file.getFileName() + " has " + juce::String (reader->numChannels) + " channels; only mono and stereo files can be rendered.";
        return false;
    }

    // The reader believes the declared "data" size; a truncated file would read as silence, or ask
    // for gigabytes, so the frames are capped by the bytes that are really there.
    const auto bytesPerFrame = (juce::int64) reader->numChannels * reader->bitsPerSample / 8;
    const auto frames = juce::jmin (reader->lengthInSamples, fileSize / juce::jmax ((juce::int64) 1, bytesPerFrame));

    if (frames > std::numeric_limits<int>::max())
    {
        error = file.getFileName() + " is too long to render in one piece.";
        return false;
    }

    audio.setSize ((int) reader->numChannels, (int) frames);

    if (! reader->read (&audio, 0, (int) frames, 0, true, true))
    {
        error = "The audio of " + file.getFileName() + " couldn't be read.";
        return false;
    }

    sampleRate = reader->sampleRate;
    return true;
}

bool writeFloatWaveFile (const juce::File& file, const juce::AudioBuffer<float>& audio, double sampleRate, juce::String& error)
{
    const auto cantWrite = [&] {
        error = "Couldn't write " + file.getFullPathName() + ".";
        return false;
    };

    file.deleteFile();
    auto stream = file.createOutputStream();

    if (stream == nullptr || stream->failedToOpen())
        return cantWrite();

    juce::WavAudioFormat wav;
    std::unique_ptr<juce::AudioFormatWriter> writer (
        wav.createWriterFor (stream.get(), sampleRate, (unsigned int) audio.getNumChannels(), 32, {}, 0));

    if (writer == nullptr)
        return cantWrite();

    stream.release(); // the writer owns it now

    if (! writer->writeFromAudioSampleBuffer (audio, 0, audio.getNumSamples()))
        return cantWrite();

    writer.reset(); // completes the header

    return true;
}
