/*
 * Turns the room's first reflections and the delay time into per-block sample delays and runs the
 * circular-memory echo. snapshotTaps copies tap positions under a try-lock into a TapSet.
 * runTapDelay then uses that set for each channel: it writes input plus low-passed feedback into
 * memory and outputs the sum of the taps.
 */
#include "TapDelay.h"

#include <algorithm>
#include <cmath>

namespace
{
int clampDelay (long delay, int memoryLength) noexcept
{
    // Holds delays to 1 … memoryLength − 2: zero or less becomes 1, and with memoryLength 96000 a
    // delay of 100000 becomes 95998.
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
            // Multiplies position by delay time and rate: 1.5 × 0.4 s × 48000 Hz gives 28800
            // samples.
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

double beatsOfDivision (int index) noexcept
{
    static constexpr double beats[] = { 0.25, 1.0 / 3.0, 0.5, 0.75, 2.0 / 3.0, 1.0, 1.5, 2.0, 4.0 };
    return beats[juce::jlimit (0, 8, index)];
}

double delayTimeSeconds (float syncValue, float divisionValue, float timeMsValue, double bpm) noexcept
{
    if (syncValue > 0.5f)
        return beatsOfDivision (juce::roundToInt (divisionValue)) * 60.0 / bpm;

    return timeMsValue * 0.001;
}

std::vector<TapPosition> stretchedTapPositions (const std::vector<std::pair<double, double>>& taps)
{
    std::vector<TapPosition> positions;

    if (taps.size() == 1)
        positions.push_back ({ 1.0, taps.front().second });

    if (taps.size() < 2)
        return positions;

    const double first = taps.front().first;
    // Taps at 10, 20 and 30 ms land at 1, 1.5 and 2; the span's floor keeps equal first and last
    // times from dividing by zero, all such taps landing at 1.
    const double span = std::max (1e-6, taps.back().first - first);

    for (const auto& [time, gain] : taps)
        positions.push_back ({ (time - first) / span + 1.0, gain });

    return positions;
}

float feedbackLowPass (double sampleRate) noexcept
{
    // Gives about 0.48 at 48000 Hz.
    return (float) (1.0 - std::exp (-31415.926535897932 / sampleRate));
}

void runTapDelay (float* samples, int numSamples, float* memory, int memoryLength, int writeIndex,
                  float& feedbackState, const TapSet& taps, float feedback, float lowPass) noexcept
{
    const int recirculation = taps.feedbackDelay();
    int w = writeIndex;

    for (int j = 0; j < numSamples; ++j)
    {
        // Feedback reads memory one last-tap delay behind w before w is overwritten; adding
        // memoryLength keeps the index non-negative, since every delay is below it.
        feedbackState += lowPass * (memory[(w + memoryLength - recirculation) % memoryLength] - feedbackState);
        memory[w] = feedbackState * feedback + samples[j];

        float echoes = 0.0f;

        for (int i = 0; i < taps.count; ++i)
            echoes += taps.gains[i] * memory[(w + memoryLength - taps.delays[i]) % memoryLength];

        // The output is the echoes alone; applyWidthAndMix adds the dry signal back.
        samples[j] = echoes;
        w = (w + 1) % memoryLength;
    }
}
