/*
 * Turns a raw impulse response into a playable one in a fixed order: pick channels, optionally
 * trim, resample to the session rate, then either normalise or rescale for the rate change, and
 * find the onset. The result becomes one ConvolutionFilter per channel, all cut with a head size
 * taken from the host's largest block, and two PartitionedConvolvers stream over those filters;
 * process and reset only touch the convolvers.
 */
#include "PreparedResponse.h"

#include "dsp/Peak.h"
#include "dsp/Resample.h"

#include <numeric>

namespace
{
juce::AudioBuffer<float> chooseChannels (const juce::AudioBuffer<float>& response, bool stereo)
{
    // Mono keeps only the first channel; stereo keeps at most two.
    const int channels = juce::jmin (response.getNumChannels(), stereo ? 2 : 1);

    if (channels == 0 || response.getNumSamples() == 0)
    {
        // Nothing to convolve with: the unit impulse, which plays the input unchanged.
        juce::AudioBuffer<float> unit (1, 1);
        unit.setSample (0, 0, 1.0f);
        return unit;
    }

    juce::AudioBuffer<float> chosen (channels, response.getNumSamples());

    for (int c = 0; c < channels; ++c)
        chosen.copyFrom (c, 0, response, c, 0, response.getNumSamples());

    return chosen;
}

juce::AudioBuffer<float> trimSilence (const juce::AudioBuffer<float>& response)
{
    // -80 dB is a gain of 0.0001.
    const float threshold = juce::Decibels::decibelsToGain (-80.0f);
    const int n = response.getNumSamples();
    // The sentinels survive only if no sample in any channel reaches the threshold.
    int first = n, last = -1;

    for (int c = 0; c < response.getNumChannels(); ++c)
    {
        const float* samples = response.getReadPointer (c);

        for (int i = 0; i < n; ++i)
            if (std::abs (samples[i]) >= threshold)
            {
                first = juce::jmin (first, i);
                last = juce::jmax (last, i);
            }
    }

    // Everything below the threshold leaves one silent sample per channel, so the channel count is
    // kept.
    if (last < 0)
    {
        juce::AudioBuffer<float> silent (response.getNumChannels(), 1);
        silent.clear();
        return silent;
    }

    // One span covers all channels: loud samples from 10 to 500 in one channel and from 5 to 300
    // in the other give first 5, last 500, and 496 samples.
    juce::AudioBuffer<float> trimmed (response.getNumChannels(), last - first + 1);

    for (int c = 0; c < response.getNumChannels(); ++c)
        trimmed.copyFrom (c, 0, response, c, first, trimmed.getNumSamples());

    return trimmed;
}

juce::AudioBuffer<float> toRate (const juce::AudioBuffer<float>& response, double from, double to)
{
    // Equal rates, or a rate that is not positive, leave the response unchanged.
    if (from == to || from <= 0.0 || to <= 0.0)
        return response;

    juce::AudioBuffer<float> result;

    for (int c = 0; c < response.getNumChannels(); ++c)
    {
        const float* samples = response.getReadPointer (c);
        const auto converted = ekkora::resample (std::vector<double> (samples, samples + response.getNumSamples()),
                                                 from / to);

        // The length comes from the first channel's output, at least 1; the later channels are
        // cleared first, then cut to that length, or left zero-padded where they are shorter.
        if (c == 0)
            result.setSize (response.getNumChannels(), juce::jmax (1, (int) converted.size()));

        result.clear (c, 0, result.getNumSamples());

        for (int i = 0; i < juce::jmin (result.getNumSamples(), (int) converted.size()); ++i)
            result.setSample (c, i, (float) converted[(size_t) i]);
    }

    return result;
}

// The peak of the loudest channel; of equal peaks, the first channel's.
int strongestSample (const juce::AudioBuffer<float>& response)
{
    int index = 0;
    float strongest = -1.0f;

    for (int c = 0; c < response.getNumChannels(); ++c)
    {
        const auto* samples = response.getReadPointer (c);
        const auto peak = (int) ekkora::peakIndex (samples, (std::size_t) response.getNumSamples());

        // The sample count is checked before samples[peak] is read; starting from -1 lets even an
        // all-zero channel supply its index, and the strict > keeps the earlier channel on ties.
        if (response.getNumSamples() > 0 && std::abs (samples[peak]) > strongest)
        {
            strongest = std::abs (samples[peak]);
            index = peak;
        }
    }

    return index;
}

// The first-stage block size for a host's largest block: big enough that a full block is one
// transform, small enough that the first stage stays cheap.
int headSizeFor (int maximumBlockSize)
{
    // For example 480 gives 512, 32 gives 64, 1024 is held to 512, and 0 becomes 1, then 64.
    return juce::jlimit (64, 512, juce::nextPowerOfTwo (juce::jmax (1, maximumBlockSize)));
}

void normalise (juce::AudioBuffer<float>& response)
{
    float strongest = 0.0f;

    // Summed in float, sample by sample, as the level of every stored session was set by.
    for (int c = 0; c < response.getNumChannels(); ++c)
    {
        const float* samples = response.getReadPointer (c);
        // Each channel's energy is its sum of squares; the loudest channel sets the gain.
        strongest = juce::jmax (strongest, std::accumulate (samples, samples + response.getNumSamples(), 0.0f,
                                                            [] (float sum, float x) { return sum + x * x; }));
    }

    // Near-silent responses are left as they are rather than blown up; an energy of 4 gives a gain
    // of 0.125 / 2 = 0.0625.
    if (strongest >= 1.0e-8f)
        response.applyGain (0.125f / std::sqrt (strongest));
}
} // namespace


PreparedResponse::PreparedResponse (const juce::AudioBuffer<float>& response, double responseRate,
                                    const ResponseSettings& settings, double sessionRate, int maximumBlockSize)
{
    auto playable = chooseChannels (response, settings.stereo);

    if (settings.trim)
        playable = trimSilence (playable);

    playable = toRate (playable, responseRate, sessionRate);

    if (settings.normalise)
        normalise (playable);
    else if (responseRate > 0.0 && sessionRate > 0.0 && responseRate != sessionRate)
        playable.applyGain ((float) (responseRate / sessionRate)); // the same energy per second at the new rate

    length = playable.getNumSamples();
    // At 48000 Hz the onset is capped at 9600 samples.
    onset = juce::jmin (strongestSample (playable), (int) (0.2 * sessionRate));
    const int head = headSizeFor (maximumBlockSize);
    // A stage's transforms run within one first-stage block; 64 times the head keeps them a small share
    // of that block's time even for the smallest heads.
    const int largest = juce::jmin (16384, head * 64);

    for (int c = 0; c < playable.getNumChannels(); ++c)
        filters.push_back (std::make_unique<ekkora::ConvolutionFilter> (playable.getReadPointer (c), length, head, largest));

    // Always two convolvers: with a single filter both take filters[0], so a mono response plays
    // the same on both channels. chooseChannels keeps at least one channel, so filters is never
    // empty here.
    for (int c = 0; c < 2; ++c)
        channels.push_back (std::make_unique<ekkora::PartitionedConvolver> (*filters[(size_t) juce::jmin (c, (int) filters.size() - 1)]));
}

void PreparedResponse::process (juce::dsp::AudioBlock<float> block) noexcept
{
    // At most two channels are convolved; further block channels pass through untouched, and a
    // mono block uses only the first convolver.
    const auto count = juce::jmin (block.getNumChannels(), channels.size());

    for (size_t c = 0; c < count; ++c)
        channels[c]->process (block.getChannelPointer (c), block.getChannelPointer (c), (int) block.getNumSamples());
}

void PreparedResponse::reset() noexcept
{
    for (auto& channel : channels)
        channel->reset();
}
