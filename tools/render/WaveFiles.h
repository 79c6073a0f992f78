#pragma once

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_core/juce_core.h>

// Reads a mono or stereo WAVE file whole. Frames that its "data" chunk declares but the file does not
// hold are not read. On failure error holds one sentence for the user.
bool readWaveFile (const juce::File& file, juce::AudioBuffer<float>& audio, double& sampleRate, juce::String& error);

// Writes audio as 32-bit float WAVE, replacing any file of that name.
bool writeFloatWaveFile (const juce::File& file, const juce::AudioBuffer<float>& audio, double sampleRate, juce::String& error);
