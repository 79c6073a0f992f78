/*
 * Holds the checks that every format's decoder applies around a framework reader. The sample-size
 * and rate predicates can be called on a file's own header before any reader exists. framesPresent
 * bounds the frame count by the bytes that are really there. readChecked repeats the checks on
 * what the reader reports, then reads the samples and scans them.
 */
#include "AudioReadGuard.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <cmath>
#include <limits>

namespace audioguard
{
namespace
{
bool allSamplesFinite (const juce::AudioBuffer<float>& audio)
{
    for (int channel = 0; channel < audio.getNumChannels(); ++channel)
    {
        const auto* samples = audio.getReadPointer (channel);

        for (int i = 0; i < audio.getNumSamples(); ++i)
            if (! std::isfinite (samples[i]))
                return false;
    }

    return true;
}
} // namespace

bool isPlayableSampleRate (double rate)
{
    return rate >= lowestRate && rate <= highestRate;
}

bool isReadableSampleSize (int bits, bool floatingPoint)
{
    const bool wholeBytes = bits == 8 || bits == 16 || bits == 24 || bits == 32;
    return wholeBytes && (bits == 32 || ! floatingPoint);
}

int64_t framesPresent (const juce::AudioFormatReader& reader, uint64_t dataStart, uint64_t totalSize)
{
    const auto bytesPerFrame = (uint64_t) reader.numChannels * reader.bitsPerSample / 8;

    if (bytesPerFrame == 0)
        return 0;

    // Example: two 24-bit channels make 6-byte frames, so data from byte 44 of a 644-byte copy
    // gives 100 frames, however many the reader declares. A start past the end gives 0.
    const auto present = (int64_t) ((totalSize - juce::jmin (dataStart, totalSize)) / bytesPerFrame);
    return juce::jmin ((int64_t) reader.lengthInSamples, present);
}

AudioFault readChecked (juce::AudioFormatReader& reader, int64_t frames, const AudioLimits& limits, DecodedAudio& audio)
{
    if (! isReadableSampleSize ((int) reader.bitsPerSample, reader.usesFloatingPointData) || reader.numChannels < 1
        || reader.numChannels > maxChannels)
        return AudioFault::sampleFormat;

    if (! isPlayableSampleRate (reader.sampleRate))
        return AudioFault::sampleRate;

    if (frames <= 0)
        return AudioFault::noFrames;

    // Checked before a sample is read, so that a long file costs no time.
    const bool beyondLimit = limits.longestSeconds > 0.0 && (double) frames > limits.longestSeconds * reader.sampleRate;

    // At 60 s and 48000 Hz, 2880000 frames pass and 2880001 do not. The int bound is needed
    // because the buffer size and the read take int counts.
    if (beyondLimit || frames > std::numeric_limits<int>::max())
        return AudioFault::tooLong;

    const int channels = reader.numChannels >= 2 ? 2 : 1;
    audio.audio.setSize (channels, (int) frames);

    if (! reader.read (&audio.audio, 0, (int) frames, 0, true, channels == 2))
        return AudioFault::unreadable;

    if (! allSamplesFinite (audio.audio))
        return AudioFault::notFinite;

    // These fields are set only once every check has passed.
    audio.sampleRate = reader.sampleRate;
    audio.channelsInFile = (int) reader.numChannels;
    audio.bitsPerSample = (int) reader.bitsPerSample;
    audio.floatingPoint = reader.usesFloatingPointData;
    return AudioFault::none;
}
} // namespace audioguard
