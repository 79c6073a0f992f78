/*
 * Applies the smoothed stereo width and dry/wet mix at the end of the chain. It also retargets the
 * smoothers without restarting their ramps.
 */
#include "WidthMix.h"

void retarget (LinearSmoother& smoother, float target) noexcept
{
    if (! juce::approximatelyEqual (smoother.getTargetValue(), target))
        smoother.setTargetValue (target);
}

void applyWidthAndMix (juce::AudioBuffer<float>& block, const juce::AudioBuffer<float>& dry, int numChannels,
                       int numSamples, LinearSmoother& width, LinearSmoother& mix) noexcept
{
    if (numChannels >= 2)
    {
        auto* left = block.getWritePointer (0);
        auto* right = block.getWritePointer (1);
        const auto* dryLeft = dry.getReadPointer (0);
        const auto* dryRight = dry.getReadPointer (1);

        for (int i = 0; i < numSamples; ++i)
        {
            const float v = width.getNextValue();
            const float m = mix.getNextValue();
            const float mid = (left[i] + right[i]) * 0.5f;
            // Width scales the side signal: left 1 and right 0 at width 0.5 give mid 0.5 and side
            // 0.25, so 0.75 and 0.25 before the mix; width 0 makes the wet signal mono.
            const float side = (left[i] - right[i]) * 0.5f * v;
            left[i] = dryLeft[i] * (1.0f - m) + (mid + side) * m;
            right[i] = dryRight[i] * (1.0f - m) + (mid - side) * m;
        }
    }
    else if (numChannels == 1)
    {
        auto* samples = block.getWritePointer (0);
        const auto* drySamples = dry.getReadPointer (0);

        for (int i = 0; i < numSamples; ++i)
        {
            // The width value is unused here but still advanced, so its ramp stays in step with
            // the mix ramp.
            width.getNextValue();
            const float m = mix.getNextValue();
            samples[i] = drySamples[i] * (1.0f - m) + samples[i] * m;
        }
    }
    else
    {
        // With no channels, both ramps still move by the block length.
        width.skip (numSamples);
        mix.skip (numSamples);
    }
}
