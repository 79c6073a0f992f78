#pragma once

#include <juce_audio_devices/juce_audio_devices.h>

#include <atomic>

// Plays a sweep followed by silence on an audio device's outputs and records its inputs for as long.
// Everything is sized before the device starts: the callback only copies samples.
class SweepRecorder : public juce::AudioIODeviceCallback
{
public:
    // Message thread. The sweep's first channel goes to every output; the first inputChannels inputs
    // (one or two) are recorded.
    SweepRecorder (const juce::AudioBuffer<float>& sweep, int tailSamples, int inputChannels);

    // Audio thread.
    void audioDeviceIOCallbackWithContext (const float* const* inputs, int numInputs, float* const* outputs,
                                           int numOutputs, int numSamples,
                                           const juce::AudioIODeviceCallbackContext& context) override;
    void audioDeviceAboutToStart (juce::AudioIODevice*) override {}
    void audioDeviceStopped() override {}

    // Any thread.
    double fractionDone() const;
    bool isFinished() const;

    // The loudest input sample since the last call. Any thread.
    float takeInputPeak();

    // Message thread, once finished and the callback removed.
    const juce::AudioBuffer<float>& recording() const { return recorded; }

private:
    const juce::AudioBuffer<float>& sweep;
    juce::AudioBuffer<float> recorded;
    std::atomic<int> position { 0 };
    std::atomic<float> inputPeak { 0.0f };
};
