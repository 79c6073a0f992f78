#include "InputGuard.h"

#include <cmath>

namespace
{
constexpr float largestPlayableSample = 1.0e10f;
}

void silenceUnplayableSamples (juce::AudioBuffer<float>& buffer, int numChannels, int numSamples) noexcept
{
    for (int c = 0; c < numChannels; ++c)
    {
        float* samples = buffer.getWritePointer (c);

        // A NaN fails the comparison, so it is silenced along with the infinities.
        for (int i = 0; i < numSamples; ++i)
            samples[i] = std::abs (samples[i]) <= largestPlayableSample ? samples[i] : 0.0f;
    }
}
