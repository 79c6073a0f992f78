/*
 * Implements the Delay mode's echo. Each block's tap set is copied from the room's taps under a
 * lock that is tried once. Each channel then runs through its own circular memory. There the
 * signal at the last tap is low-passed, scaled by feedback and added to the input, and the taps'
 * sum becomes the output.
 */
#include "TapDelay.h"

#include <cmath>

namespace
{
int clampDelay (long delay, int memoryLength) noexcept
{
    // A delay of 0 would read the slot written in the same sample, so it becomes 1. Long delays
    // stop at memoryLength − 2: with 96000 samples of memory, 120000 becomes 95998.
    if (delay <= 0)
        return 1;

    return delay > memoryLength - 2 ? memoryLength - 2 : (int) delay;
}
} // namespace

TapSet snapshotTaps (juce::SpinLock& lock, const float* positions, const float* gains, const int& count,
                     double delaySeconds, double sampleRate, int memoryLength) noexcept
{
    TapSet taps;

    if (lock.tryEnter())
    {
        taps.count = juce::jlimit (0, TapSet::maxTaps, count);

        for (int i = 0; i < taps.count; ++i)
        {
            taps.gains[i] = gains[i];
            // Example: position 0.5 at a 0.4 s delay and 48 kHz gives 9600 samples.
            taps.delays[i] = clampDelay (std::lround (positions[i] * delaySeconds * sampleRate), memoryLength);
        }

        lock.exit();
    }

    if (taps.count == 0)
    {
        taps.count = 1;
        taps.gains[0] = 1.0f;
        taps.delays[0] = clampDelay (std::lround (delaySeconds * sampleRate), memoryLength);
    }

    return taps;
}

float feedbackLowPass (double sampleRate) noexcept
{
    // The constant is 2π·5000, so at 48 kHz the coefficient is about 0.48.
    return (float) (1.0 - std::exp (-31415.926535897932 / sampleRate));
}

void runTapDelay (float* samples, int numSamples, float* memory, int memoryLength, int writeIndex,
                  float& feedbackState, const TapSet& taps, float feedback, float lowPass) noexcept
{
    const int recirculation = taps.feedbackDelay();
    int w = writeIndex;

    for (int j = 0; j < numSamples; ++j)
    {
        // The recirculation reads the last tap's delay; snapshotTaps always returns at least one
        // tap.
        feedbackState += lowPass * (memory[(w + memoryLength - recirculation) % memoryLength] - feedbackState);
        memory[w] = feedbackState * feedback + samples[j];

        float echoes = 0.0f;

        for (int i = 0; i < taps.count; ++i)
            echoes += taps.gains[i] * memory[(w + memoryLength - taps.delays[i]) % memoryLength];

        // Only the echoes are written back; the dry input is not in the output.
        samples[j] = echoes;
        w = (w + 1) % memoryLength;
    }
}
