#include "EkkoraStarter.h"
#include "PluginProcessor.h"
#include "common/SetParameter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace
{
juce::MemoryBlock starterBytes (const char* resource)
{
    int size = 0;
    const auto* data = EkkoraStarter::getNamedResource (resource, size);
    return data != nullptr ? juce::MemoryBlock (data, (size_t) size) : juce::MemoryBlock();
}

// The window draws the decay curve's points evenly from the response's peak to its end, so point k
// of n lies k / (n − 1) of the way along; returns where the curve first reaches the level, or −1
// when it never does.
double secondsToReach (const EkkoraProcessor::View& view, float levelDb)
{
    const auto& curve = view.decayCurve;
    const auto reached = std::find_if (curve.begin(), curve.end(), [levelDb] (float db) { return db <= levelDb; });

    if (reached == curve.end() || curve.size() < 2)
        return -1.0;

    return view.irSeconds * (double) (reached - curve.begin()) / (double) (curve.size() - 1);
}
} // namespace

// The marker says the curve is 60 dB down at the RT60; with a noise floor too close under the decay
// the curve flattens above -60 dB and only gets there far later, at the cliff where the file ends.
TEST (StarterDecay, EveryStarterCurveMeetsMinus60DecibelsWhereItsRt60MarkerStands)
{
    EkkoraProcessor processor;
    setParameter (processor, "size", 100.0f);
    setParameter (processor, "decay", 100.0f);
    ASSERT_EQ (EkkoraStarter::namedResourceListSize, 20);

    for (int i = 0; i < EkkoraStarter::namedResourceListSize; ++i)
    {
        const char* resource = EkkoraStarter::namedResourceList[i];
        SCOPED_TRACE (resource);
        juce::String error;
        ASSERT_TRUE (processor.loadBytes (starterBytes (resource), error, false)) << error;

        const auto& view = processor.view;
        ASSERT_EQ (view.decayCurve.size(), 300u);
        ASSERT_GT (view.rt60, 0.0);
        EXPECT_NEAR (secondsToReach (view, -60.0f), view.rt60, 0.1 * view.rt60);
    }
}
