#include "HostCalls.h"
#include "HostedPlugin.h"

#include <gtest/gtest.h>

#include <cmath>
#include <iostream>

namespace
{
using hosting::Format;

constexpr double rate = 48000.0, bpm = 120.0;
constexpr int blockSize = 512;

// A quarter second of noise, then a quarter second of silence: the tail is compared too.
juce::AudioBuffer<float> noiseBurst()
{
    juce::Random random (2024);
    juce::AudioBuffer<float> input (2, (int) rate / 2);
    input.clear();

    for (int c = 0; c < 2; ++c)
        for (int i = 0; i < input.getNumSamples() / 2; ++i)
            input.setSample (c, i, random.nextFloat() - 0.5f);

    return input;
}

// Restores the session, prepares at 48 kHz with blocks of 512 and plays the input followed by
// silence, as long as the reference and past the plug-in's latency, which is cut from the front.
juce::AudioBuffer<float> renderThroughHost (juce::AudioPluginInstance& plugin, const juce::AudioBuffer<float>& input,
                                            int length)
{
    plugin.prepareToPlay (rate, blockSize);

    // A host runs its message loop between preparing and playing. JUCE's VST3 host learns there of a
    // latency that the plug-in reports while it is being activated, which is after the host asked.
    hosting::pumpMessagesUntil ([] { return false; }, 100);
    juce::AudioBuffer<float> played (2, length + (int) rate);
    played.clear();
    played.copyFrom (0, 0, input, 0, 0, input.getNumSamples());
    played.copyFrom (1, 0, input, 1, 0, input.getNumSamples());
    juce::MidiBuffer midi;
    int latency = -1;

    for (int position = 0; latency < 0 || position < length + latency; position += blockSize)
    {
        const int count = juce::jmin (blockSize, played.getNumSamples() - position);
        juce::AudioBuffer<float> block (played.getArrayOfWritePointers(), 2, position, count);
        hosting::processAsHost (plugin, block, midi);

        if (latency < 0)
            latency = plugin.getLatencySamples();
    }

    juce::AudioBuffer<float> output (2, length);
    output.copyFrom (0, 0, played, 0, latency, length);
    output.copyFrom (1, 0, played, 1, latency, length);
    plugin.releaseResources();
    return output;
}

// The largest difference, relative to the reference's peak, in decibels (minus infinity when equal).
double differenceDecibels (const juce::AudioBuffer<float>& reference, const juce::AudioBuffer<float>& candidate)
{
    float peak = 0.0f, difference = 0.0f;

    for (int c = 0; c < reference.getNumChannels(); ++c)
        for (int i = 0; i < reference.getNumSamples(); ++i)
        {
            peak = std::max (peak, std::abs (reference.getSample (c, i)));
            difference = std::max (difference, std::abs (reference.getSample (c, i) - candidate.getSample (c, i)));
        }

    return 20.0 * std::log10 ((double) difference / (double) peak);
}

class HostedRender : public ::testing::TestWithParam<Format>
{
};
} // namespace

// The plug-in inside a host plays exactly what ekkora-render plays through the same processor, in every
// mode: the saved room and parameters arrive intact through the format's state, the wrapper passes the
// audio through untouched, and host and renderer agree on the latency (the EQ case has some).
TEST_P (HostedRender, PlaysWhatTheRendererPlaysForTheSameSavedRoom)
{
    const hosting::Session sessions[] = {
        { "kitchen", { "mode=reverb", "mix=60", "size=120", "decay=80", "tone=-30", "width=150", "predelay=20" } },
        { "kitchen", { "mode=delay", "sync=on", "division=1/8", "feedback=60", "room=70", "mix=50" } },
        { "kitchen", { "mode=eq", "eqLinear=on", "eqAmount=80", "eqSmooth=1", "mix=100" } },
    };
    const auto input = noiseBurst();

    for (const auto& session : sessions)
    {
        const auto name = session.settings.joinIntoString (" ");
        SCOPED_TRACE (name);
        juce::String error;
        juce::AudioBuffer<float> reference;
        ASSERT_TRUE (hosting::renderWithTool (session, input, blockSize, bpm, reference, error)) << error;

        const auto plugin = hosting::loadPlugin (GetParam(), error);
        ASSERT_NE (plugin, nullptr) << error;
        hosting::FixedTempo transport (bpm);
        plugin->setPlayHead (&transport);
        ASSERT_TRUE (hosting::restoreSession (*plugin, session, error)) << error;

        const auto hosted = renderThroughHost (*plugin, input, reference.getNumSamples());
        // An LV2 host can only restore into a prepared processor (JUCE's LV2 client prepares on
        // instantiation), so this also holds that a restored mix and width are heard from the first sample.
        const auto decibels = differenceDecibels (reference, hosted);
        std::cout << hosting::formatName (GetParam()) << ", " << name << ": largest difference from ekkora-render "
                  << decibels << " dB over " << reference.getNumSamples() << " samples" << std::endl;
        EXPECT_LE (decibels, -120.0);
        plugin->setPlayHead (nullptr);
    }
}

INSTANTIATE_TEST_SUITE_P (Formats, HostedRender, ::testing::Values (Format::vst3, Format::lv2),
                          [] (const auto& info) { return hosting::formatName (info.param); });
