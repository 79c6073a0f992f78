#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

// The audio of a WAVE or AIFF file as the guarded readers deliver it: its first channel, and its
// second when it has more than one, every frame the file really holds, all samples finite.
struct DecodedAudio
{
    juce::AudioBuffer<float> audio;
    double sampleRate = 0.0;
    int channelsInFile = 0;
    int bitsPerSample = 0;
    bool floatingPoint = false;
};

// Why a file's audio was refused.
enum class AudioFault
{
    none,
    unreadable,    // no audio the decoder can open: not the format, no data, a broken header
    sampleFormat,  // a sample size or encoding the decoder cannot deliver, or thousands of channels
    sampleRate,    // a rate no capture uses
    noFrames,
    tooLong,       // beyond the caller's limit
    notFinite      // samples that are infinite or not a number
};

// What a caller accepts beyond the rules every file is held to.
struct AudioLimits
{
    double longestSeconds = 0.0; // 0 for no limit
};
