#include "OfflineRender.h"

#include "TempoPlayHead.h"

#include <cmath>

namespace
{
bool layOutBuses (EkkoraProcessor& processor, int inputChannels)
{
    juce::AudioProcessor::BusesLayout layout;
    layout.inputBuses.add (inputChannels == 1 ? juce::AudioChannelSet::mono() : juce::AudioChannelSet::stereo());
    layout.outputBuses.add (juce::AudioChannelSet::stereo());
    return processor.setBusesLayout (layout);
}

// Fills the block with input from position on, silence past its end.
void fillBlock (juce::AudioBuffer<float>& block, const juce::AudioBuffer<float>& input, juce::int64 position)
{
    block.clear();
    const auto available = juce::jlimit ((juce::int64) 0, (juce::int64) block.getNumSamples(), input.getNumSamples() - position);

    for (int c = 0; c < juce::jmin (input.getNumChannels(), block.getNumChannels()) && available > 0; ++c)
        block.copyFrom (c, 0, input, c, (int) position, (int) available);
}
} // namespace

int tailSamples (const EkkoraProcessor& processor, double sampleRate)
{
    return (int) std::ceil (processor.getTailLengthSeconds() * sampleRate);
}

bool prepareForOfflineRender (EkkoraProcessor& processor, int inputChannels, const OfflineRenderJob& job, juce::String& error)
{
    if (inputChannels < 1 || inputChannels > 2 || ! layOutBuses (processor, inputChannels))
    {
        error = "Only mono and stereo input can be rendered.";
        return false;
    }

    if (! processor.roomLoaded)
    {
        error = "No room is loaded.";
        return false;
    }

    processor.setNonRealtime (true);
    processor.setRateAndBufferSizeDetails (job.sampleRate, job.blockSize);
    processor.prepareToPlay (job.sampleRate, job.blockSize);

    if (! processor.reverbReady || ! processor.roomReady || ! processor.eqReady)
    {
        error = "The room's responses had not reached the convolution engines when rendering was to start.";
        return false;
    }

    return true;
}

juce::AudioBuffer<float> renderPrepared (EkkoraProcessor& processor, const juce::AudioBuffer<float>& input,
                                         const OfflineRenderJob& job, const std::function<void (double)>& progress)
{
    const int latency = processor.getLatencySamples();
    const auto outputLength = (juce::int64) input.getNumSamples() + tailSamples (processor, job.sampleRate);
    const auto total = outputLength + latency;

    juce::AudioBuffer<float> output (2, (int) outputLength);
    juce::AudioBuffer<float> scratch (2, job.blockSize);
    juce::MidiBuffer midi;
    std::optional<TempoPlayHead> playHead;

    if (job.bpm)
    {
        playHead.emplace (*job.bpm, job.sampleRate);
        processor.setPlayHead (&*playHead);
    }

    for (juce::int64 position = 0; position < total; position += job.blockSize)
    {
        const int count = (int) juce::jmin ((juce::int64) job.blockSize, total - position);
        juce::AudioBuffer<float> block (scratch.getArrayOfWritePointers(), 2, count);
        fillBlock (block, input, position);

        if (playHead)
            playHead->setPosition (position);

        processor.processBlock (block, midi);

        // Sample s of the block belongs at s − latency in the output.
        const auto first = juce::jmax (position, (juce::int64) latency);
        const auto last = juce::jmin (position + count, total);

        for (int c = 0; c < 2 && first < last; ++c)
            output.copyFrom (c, (int) (first - latency), block, c, (int) (first - position), (int) (last - first));

        if (progress)
            progress ((double) (position + count) / (double) total);
    }

    processor.setPlayHead (nullptr);
    return output;
}

bool renderOffline (EkkoraProcessor& processor, const juce::AudioBuffer<float>& input, const OfflineRenderJob& job,
                    juce::AudioBuffer<float>& output, juce::String& error, const std::function<void (double)>& progress)
{
    if (! prepareForOfflineRender (processor, input.getNumChannels(), job, error))
        return false;

    output = renderPrepared (processor, input, job, progress);
    return true;
}
