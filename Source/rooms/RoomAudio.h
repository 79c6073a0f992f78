#pragma once

#include "EkkoraData.h"
#include "RiffBytes.h"

// The audio of a WAVE file: its first channel, and its second when it has more than one.
struct WaveAudio
{
    juce::AudioBuffer<float> audio;
    double sampleRate = 0.0;
    int channelsInFile = 0;
};

// Decodes WAVE audio, guarded against what the framework's reader would trust blindly: declared sizes
// beyond the data, metadata chunks it sizes memory from, formats it cannot deliver, sample rates no
// capture uses, samples that are not finite. False when the audio is unreadable. Any thread.
bool readWaveAudio (riff::ByteView bytes, WaveAudio& wave);

// readWaveAudio into room.audio and room.sampleRate. Any thread.
bool readRoomAudio (riff::ByteView bytes, EkkoraData& room);
