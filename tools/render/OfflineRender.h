#pragma once

#include "PluginProcessor.h"

#include <functional>
#include <optional>

// Plays audio through an EkkoraProcessor the way a host bouncing a track does: buses for the input,
// prepareToPlay, then processBlock block by block, followed by silence for the effect's tail.
// Everything here runs on the calling thread, which acts as both the message and the audio thread.
struct OfflineRenderJob
{
    double sampleRate = 48000.0;
    int blockSize = 512;
    // Reported by the play head when set; without it the processor keeps its own default tempo.
    std::optional<double> bpm;
};

// Lays out the buses for a mono or stereo input (a stereo output either way), prepares the processor
// for the job, and checks that every convolution engine already holds its response, so that the
// first sample plays the room. Call it after the room is loaded and the parameters are set.
bool prepareForOfflineRender (EkkoraProcessor& processor, int inputChannels, const OfflineRenderJob& job, juce::String& error);

// Renders input through a prepared processor. The result is stereo and holds the input plus the tail:
// in Delay mode until the echoes stay below -90 dB of the output's peak (at most 120 s past the input,
// faded out there), otherwise the tail the processor reports. The processor's latency is rendered past
// and cut from the front, so the output lines up with the input. progress, when given, receives the
// fraction done after each block.
juce::AudioBuffer<float> renderPrepared (EkkoraProcessor& processor, const juce::AudioBuffer<float>& input,
                                         const OfflineRenderJob& job,
                                         const std::function<void (double)>& progress = {});

// prepareForOfflineRender, then renderPrepared.
bool renderOffline (EkkoraProcessor& processor, const juce::AudioBuffer<float>& input, const OfflineRenderJob& job,
                    juce::AudioBuffer<float>& output, juce::String& error,
                    const std::function<void (double)>& progress = {});

// The tail a render adds after the input, in samples at the job's rate.
int tailSamples (const EkkoraProcessor& processor, double sampleRate);
