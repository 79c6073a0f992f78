#pragma once

#include <juce_core/juce_core.h>

#include <utility>
#include <vector>

// The multi-tap echo of the Delay mode: the room's first reflections stretched to a delay time,
// read from a circular memory that recirculates the last tap through a 5 kHz one-pole low-pass.

// A note division's length in quarter-note beats, for the division's index (held to 0 … 8). Any thread.
double beatsOfDivision (int index) noexcept;

// The delay time in seconds from the raw values of "sync", "division" and "timeMs" and the host tempo:
// the division at the tempo while synced, else the free time. The engine plays it and the display draws
// it. Any thread.
double delayTimeSeconds (float syncValue, float divisionValue, float timeMsValue, double bpm) noexcept;

// A room's first reflection on the scale of the delay time (1 is the delay time itself), with its gain.
struct TapPosition
{
    double position;
    double gain;
};

// The room's taps stretched so that the first lands on the delay time and the last on twice that, with
// the room's own spacing in between; one tap lands on the delay time, no taps give nothing. Every tap of
// the list is placed (the engine plays the first eight). Any thread.
std::vector<TapPosition> stretchedTapPositions (const std::vector<std::pair<double, double>>& taps);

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
