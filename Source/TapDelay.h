#pragma once

#include <juce_core/juce_core.h>

// The multi-tap echo of the Delay mode: the room's first reflections stretched to a delay time,
// read from a circular memory that recirculates the last tap through a 5 kHz one-pole low-pass.

// The echoes one block plays: delays in samples and gains, fixed for the whole block.
struct TapSet
{
    static constexpr int maxTaps = 8;

    int delays[maxTaps] {};
    float gains[maxTaps] {};
    int count = 0;

    // The feedback recirculates at the delay of the last tap.
    int feedbackDelay() const noexcept { return delays[count - 1]; }
};

// Audio thread. Tries `lock` exactly once and never waits. The room's tap positions (multiples of
// the delay time) become sample delays clamped to 1 … memoryLength − 2; when the lock is busy or the
// room has no taps, the block plays one tap of gain 1 at the delay time.
TapSet snapshotTaps (juce::SpinLock& lock, const float* positions, const float* gains, const int& count,
                     double delaySeconds, double sampleRate, int memoryLength) noexcept;

// Any thread. The one-pole coefficient of the feedback low-pass at 5 kHz.
float feedbackLowPass (double sampleRate) noexcept;

// Audio thread. Runs one channel of the echo in place over numSamples, starting at writeIndex in
// that channel's memory row; the caller advances the shared write index once for all channels.
void runTapDelay (float* samples, int numSamples, float* memory, int memoryLength, int writeIndex,
                  float& feedbackState, const TapSet& taps, float feedback, float lowPass) noexcept;
