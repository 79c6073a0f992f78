#include "OfflineRender.h"

#include "TempoPlayHead.h"
#include "rooms/MetadataLimits.h"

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

namespace
{
// The echoes of the Delay mode have no length of their own: with the feedback near its top they take
// minutes to die away, and with a long delay time the first one comes seconds after the input. That
// tail is rendered until it has stayed below -90 dB of the output's peak for as long as the echo
// memory reaches (no echo can come later than that), and the silence after its last audible sample is
// cut. The other modes ring for the tail the processor reports.
constexpr double quietLevelDb = -90.0;
constexpr double longestDelayTailSeconds = 120.0;
constexpr double cappedTailFadeSeconds = 0.05;

struct TailRule
{
    juce::int64 fixedLength = 0; // used when quietWindow is 0
    juce::int64 quietWindow = 0;
    juce::int64 longest = 0;
};

TailRule tailRuleFor (const EkkoraProcessor& processor, double sampleRate)
{
    if (modeOfValue (processor.modeParam->load()) != Mode::delay)
        return { tailSamples (processor, sampleRate), 0, 0 };

    return { 0, (juce::int64) std::ceil (roomlimits::delayMemorySeconds * sampleRate),
             (juce::int64) std::ceil (longestDelayTailSeconds * sampleRate) };
}

// Follows the loudest sample so far and the last one above the quiet level.
class TailWatch
{
public:
    void listen (const juce::AudioBuffer<float>& output, juce::int64 from, juce::int64 to)
    {
        for (auto i = from; i < to; ++i)
        {
            float loudest = 0.0f;

            for (int c = 0; c < output.getNumChannels(); ++c)
                loudest = juce::jmax (loudest, std::abs (output.getSample (c, (int) i)));

            peak = juce::jmax (peak, loudest);

            if (loudest > peak * threshold)
                lastLoud = i;
        }
    }

    juce::int64 endOfSound() const noexcept { return lastLoud + 1; }

private:
    const float threshold = juce::Decibels::decibelsToGain ((float) quietLevelDb);
    float peak = 0.0f;
    juce::int64 lastLoud = -1;
};

// A half-cosine down to exactly zero on the last sample.
void fadeOutEnd (juce::AudioBuffer<float>& output, double sampleRate)
{
    const int length = juce::jmin (output.getNumSamples(), (int) (cappedTailFadeSeconds * sampleRate));
    const int start = output.getNumSamples() - length;

    for (int i = 0; i < length; ++i)
    {
        const auto gain = (float) (0.5 * (1.0 + std::cos (juce::MathConstants<double>::pi * i / juce::jmax (1, length - 1))));

        for (int c = 0; c < output.getNumChannels(); ++c)
            output.setSample (c, start + i, output.getSample (c, start + i) * gain);
    }
}
} // namespace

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
    const auto rule = tailRuleFor (processor, job.sampleRate);
    const auto inputLength = (juce::int64) input.getNumSamples();
    const auto longestOutput = inputLength + (rule.quietWindow > 0 ? rule.longest : rule.fixedLength);

    juce::AudioBuffer<float> output (2, (int) juce::jmin (longestOutput, inputLength + rule.fixedLength + rule.quietWindow));
    juce::AudioBuffer<float> scratch (2, job.blockSize);
    juce::MidiBuffer midi;
    std::optional<TempoPlayHead> playHead;
    TailWatch watch;
    juce::int64 written = 0;

    if (job.bpm)
    {
        playHead.emplace (*job.bpm, job.sampleRate);
        processor.setPlayHead (&*playHead);
    }

    const auto finished = [&] {
        if (written >= longestOutput)
            return true;

        return rule.quietWindow > 0 && written >= inputLength && written - watch.endOfSound() >= rule.quietWindow;
    };

    for (juce::int64 position = 0; ! finished(); position += job.blockSize)
    {
        const int count = (int) juce::jmin ((juce::int64) job.blockSize, longestOutput + latency - position);
        juce::AudioBuffer<float> block (scratch.getArrayOfWritePointers(), 2, count);
        fillBlock (block, input, position);

        if (playHead)
            playHead->setPosition (position);

        processor.processBlock (block, midi);

        // Sample s of the block belongs at s − latency in the output.
        const auto first = juce::jmax (position, (juce::int64) latency);
        const auto last = position + count;

        if (first < last)
        {
            if (last - latency > output.getNumSamples())
                output.setSize (2, (int) juce::jmin (longestOutput, (juce::int64) output.getNumSamples() * 2), true);

            for (int c = 0; c < 2; ++c)
                output.copyFrom (c, (int) (first - latency), block, c, (int) (first - position), (int) (last - first));

            watch.listen (output, first - latency, last - latency);
            written = last - latency;
        }

        if (progress)
            progress ((double) written / (double) (rule.quietWindow > 0 ? written + rule.quietWindow : longestOutput));
    }

    processor.setPlayHead (nullptr);

    if (rule.quietWindow == 0)
        return output;

    const bool capped = written >= longestOutput && written - watch.endOfSound() < rule.quietWindow;
    output.setSize (2, (int) (capped ? longestOutput : juce::jmax (inputLength, watch.endOfSound())), true);

    if (capped)
        fadeOutEnd (output, job.sampleRate);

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
