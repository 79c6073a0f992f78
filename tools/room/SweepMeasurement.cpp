/*
 * Turns a recorded sweep into a trimmed impulse response for each recorded channel, up to two.
 * Each channel is deconvolved against the sweep's first channel, reduced to its linear part and
 * given a noise-floor cut. Every channel is then cut with a fade at the largest of those cuts, so
 * all channels keep one length. Each channel's progress is mapped into its own slice of the
 * overall fraction.
 */
#include "SweepMeasurement.h"

#include "dsp/ResponseTrim.h"
#include "dsp/SweepDeconvolution.h"

#include <vector>

namespace
{
// Widens one channel to doubles for the dsp routines.
std::vector<double> channelOf (const juce::AudioBuffer<float>& audio, int channel)
{
    const auto* samples = audio.getReadPointer (channel);
    return { samples, samples + audio.getNumSamples() };
}
} // namespace

bool responseFromSweepRecording (const juce::AudioBuffer<float>& recording, const juce::AudioBuffer<float>& sweep,
                                 double sampleRate, juce::AudioBuffer<float>& response, juce::String& error,
                                 const std::function<void (double)>& progress)
{
    // The recording must be strictly longer; one only as long as the sweep leaves no tail after
    // it.
    if (recording.getNumSamples() <= sweep.getNumSamples())
    {
        error = "The recording must run on past the end of the sweep, until the room has gone quiet.";
        return false;
    }

    // getMagnitude is the peak over all channels, so a silent channel beside a live one passes.
    if (recording.getMagnitude (0, recording.getNumSamples()) <= 0.0f)
    {
        error = "The recording is silent.";
        return false;
    }

    const auto inverse = channelOf (sweep, 0);
    const int channels = juce::jmin (2, recording.getNumChannels());
    std::vector<std::vector<double>> linear;
    size_t cut = 0;

    for (int c = 0; c < channels; ++c)
    {
        // With two channels, channel 0 reports 0 to 0.5 and channel 1 reports 0.5 to 1; channel 1
        // half done gives (1 + 0.5) / 2 = 0.75.
        const auto share = [&] (double done) {
            if (progress)
                progress ((c + done) / channels);
        };
        linear.push_back (ekkora::linearResponse (ekkora::deconvolveSweep (channelOf (recording, c), inverse, share)));
        // The largest cut wins, so the channel that decays latest sets the shared length.
        cut = juce::jmax (cut, ekkora::noiseFloorCut (linear.back(), sampleRate));
    }

    response.setSize (channels, (int) cut);

    for (int c = 0; c < channels; ++c)
    {
        // Each channel is trimmed at the shared cut, not its own, so a channel that went quiet
        // earlier keeps some of its noise.
        const auto trimmed = ekkora::cutWithFade (linear[(size_t) c], cut, sampleRate);

        for (size_t i = 0; i < trimmed.size(); ++i)
            response.setSample (c, (int) i, (float) trimmed[i]);
    }

    return true;
}
