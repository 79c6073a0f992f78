#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

// Audio thread. Replaces every input sample that is not a finite number, or is beyond any signal
// (±1e10), by silence, in the first numChannels channels. The delay's feedback, the convolvers' past
// input and the tone shelves keep state from block to block: one NaN or infinity let in would stay
// there and silence the mode until the next preparation, and a sample that large could overflow the
// feedback. One branch-free pass, no measurable cost on clean input.
void silenceUnplayableSamples (juce::AudioBuffer<float>& buffer, int numChannels, int numSamples) noexcept;
