#include "OfflineRender.h"
#include "PluginProcessor.h"
#include "common/SetParameter.h"
#include "rooms/RoomBytes.h"

#include <gtest/gtest.h>

#include <cmath>

// The Delay mode's echoes used to be cut with the reverb's tail: with high feedback the file ended
// while they were still at -21 to -44 dB, and with 1 BAR at 30 BPM (first echo 8 s after the input)
// the render held no echo at all. A render now holds every echo above -90 dB of its peak.

namespace
{
juce::MemoryBlock delayRoom()
{
    std::vector<float> samples (3200);
    juce::Random random (5);

    for (size_t i = 0; i < samples.size(); ++i)
        samples[i] = (i == 0 ? 1.0f : 0.2f * (random.nextFloat() - 0.5f)) * std::exp (-(float) i / 500.0f);

    return roombytes::block (roombytes::canonicalRoom (
        roombytes::minimalJson (R"("type":"delay","taps":[{"t":0.002,"g":1},{"t":0.005,"g":0.6},{"t":0.009,"g":0.4}])"),
        samples));
}

juce::AudioBuffer<float> burst (int length, int audible)
{
    juce::AudioBuffer<float> audio (2, length);
    audio.clear();
    juce::Random random (3);

    for (int i = 0; i < audible; ++i)
        audio.setSample (0, i, random.nextFloat() - 0.5f), audio.setSample (1, i, audio.getSample (0, i));

    return audio;
}

float peakOf (const juce::AudioBuffer<float>& audio, int from, int to)
{
    float peak = 0.0f;

    for (int c = 0; c < audio.getNumChannels(); ++c)
        for (int i = from; i < juce::jmin (to, audio.getNumSamples()); ++i)
            peak = juce::jmax (peak, std::abs (audio.getSample (c, i)));

    return peak;
}

juce::AudioBuffer<float> renderDelay (const juce::AudioBuffer<float>& input, float feedback, const char* division,
                                      double bpm)
{
    EkkoraProcessor processor;
    juce::String error;
    EXPECT_TRUE (processor.loadBytes (delayRoom(), error, true)) << error;
    setParameter (processor, "feedback", feedback);
    setParameter (processor, "division", (float) EkkoraProcessor::divisionNames.indexOf (division));
    setParameter (processor, "mix", 50.0f);

    OfflineRenderJob job;
    job.bpm = bpm;
    juce::AudioBuffer<float> output;
    EXPECT_TRUE (renderOffline (processor, input, job, output, error)) << error;
    return output;
}
} // namespace

// The oracle: the same input followed by 200 s of silence, rendered as one longer input. Beyond
// the end of the ordinary render it holds nothing above -90 dB of the peak.
TEST (DelayTail, RenderHoldsEveryEchoAboveMinus90dBOfThePeak)
{
    const struct
    {
        float feedback;
        const char* division;
        double bpm;
    } cases[] = { { 60.0f, "1/8D", 120.0 }, { 85.0f, "1/8", 140.0 }, { 35.0f, "1 BAR", 30.0 }, { 0.0f, "1 BAR", 30.0 } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.feedback) + "% feedback, " + c.division + " at " + juce::String (c.bpm) + " BPM");
        const int audible = 4800;
        const auto rendered = renderDelay (burst (audible, audible), c.feedback, c.division, c.bpm);
        const auto padded = renderDelay (burst (audible + 200 * 48000, audible), c.feedback, c.division, c.bpm);

        const float peak = peakOf (padded, 0, padded.getNumSamples());
        const int end = rendered.getNumSamples();
        EXPECT_LT (peakOf (padded, end, padded.getNumSamples()), peak * std::pow (10.0f, -90.0f / 20.0f));
        EXPECT_GT (peakOf (rendered, end - 256, end), 0.0f) << "the render ends on its last audible echo";

        if (juce::String (c.division) == "1 BAR")
            EXPECT_GT (peakOf (rendered, 8 * 48000, end), 0.1f * peak) << "the first echo comes 8 s after the input";
    }
}

TEST (DelayTail, FeedbackNearTheTopIsCutAfterTwoMinutesWithAFade)
{
    const int audible = 4800;
    const auto rendered = renderDelay (burst (audible, audible), 95.0f, "1/4", 120.0);

    EXPECT_EQ (rendered.getNumSamples(), audible + 120 * 48000);
    // Still above -90 dB of the peak when cut, so the cut is the cap's doing, and it ends in silence.
    const float peak = peakOf (rendered, 0, rendered.getNumSamples());
    EXPECT_GT (peakOf (rendered, rendered.getNumSamples() - 48000, rendered.getNumSamples() - 2400),
               peak * std::pow (10.0f, -90.0f / 20.0f));
    EXPECT_EQ (peakOf (rendered, rendered.getNumSamples() - 1, rendered.getNumSamples()), 0.0f);
}
