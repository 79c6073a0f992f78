#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

using LinearSmoother = juce::SmoothedValue<float, juce::ValueSmoothingTypes::Linear>;

// Audio thread. Widens or narrows the wet signal in `block` (its side signal scaled by the width) and
// blends it with `dry`, both smoothed per sample. With one channel only the mix applies; the width
// never touches the dry signal. Both smoothers advance every sample whatever the channel count.
void applyWidthAndMix (juce::AudioBuffer<float>& block, const juce::AudioBuffer<float>& dry, int numChannels,
                       int numSamples, LinearSmoother& width, LinearSmoother& mix) noexcept;

// Audio thread. Sets a smoother's target unless it already heads for that value, so that a
// parameter read every block does not restart a ramp in progress.
void retarget (LinearSmoother& smoother, float target) noexcept;
