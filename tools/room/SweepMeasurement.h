#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <functional>

// The impulse response in a recording of a sweep, for each recorded channel (one or two): the linear
// response from the sweep's inverse filter, its harmonic distortion products cut off, trimmed where it
// sinks into its noise (two channels at the later of their two cuts, so that they stay aligned). Time
// zero is where the sweep starts in the recording. Only the sweep's first channel is used. Fails
// with one sentence when the recording is silent or not longer than the sweep. progress, when
// given, receives the fraction done. Any thread but the audio thread.
bool responseFromSweepRecording (const juce::AudioBuffer<float>& recording, const juce::AudioBuffer<float>& sweep,
                                 double sampleRate, juce::AudioBuffer<float>& response, juce::String& error,
                                 const std::function<void (double)>& progress = {});
