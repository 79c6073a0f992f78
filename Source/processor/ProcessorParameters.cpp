/*
 * Declares the processor's parameter layout. Each float gets a range, a skew, a default and a
 * ParameterTexts function for the text hosts show; choices and switches carry their names and
 * defaults. Every ID uses version 1. The order of the adds matches ParameterIds::all.
 */
#include "PluginProcessor.h"
#include "ParameterIds.h"
#include "ParameterTexts.h"
#include "engine/TapDelay.h"

// Hosts and saved sessions store the choice index, so this order fixes what each stored index
// means; the Time default, index 3, is "1/8D".
const juce::StringArray EkkoraProcessor::divisionNames { "1/16", "1/8T", "1/8", "1/8D", "1/4T",
                                                         "1/4",  "1/4D", "1/2", "1 BAR" };

double EkkoraProcessor::divisionBeats (int index)
{
    return beatsOfDivision (index);
}

namespace
{
using TextFunction = juce::String (*) (float);

std::unique_ptr<juce::AudioParameterFloat> makeFloat (const char* id, const char* name, float low, float high,
                                                      float skew, float defaultValue, TextFunction text)
{
    // An interval of 0 keeps the range continuous. The text function ignores the host's maximum
    // length argument.
    return std::make_unique<juce::AudioParameterFloat> (
        juce::ParameterID { id, 1 }, name, juce::NormalisableRange<float> (low, high, 0.0f, skew), defaultValue,
        juce::AudioParameterFloatAttributes().withStringFromValueFunction ([text] (float value, int) { return text (value); }));
}
} // namespace

juce::AudioProcessorValueTreeState::ParameterLayout EkkoraProcessor::createLayout()
{
    using namespace ParameterTexts;
    juce::AudioProcessorValueTreeState::ParameterLayout layout;

    // The choice indexes equal Mode's values, which modeOfValue and setModeNotifyingHost rely on.
    layout.add (std::make_unique<juce::AudioParameterChoice> (juce::ParameterID { ParameterIds::mode, 1 }, "Mode",
                                                               juce::StringArray { "Reverb", "Delay", "EQ" }, 0));
    layout.add (makeFloat (ParameterIds::mix, "Mix", 0.0f, 100.0f, 1.0f, 35.0f, percent));
    // A skew below 1 gives short times more of the knob: with 0.6, the knob's midpoint is 250 x
    // 0.5^(1/0.6), about 79 ms.
    layout.add (makeFloat (ParameterIds::predelay, "Pre-delay", 0.0f, 250.0f, 0.6f, 0.0f, milliseconds));
    layout.add (makeFloat (ParameterIds::size, "Size", 50.0f, 150.0f, 1.0f, 100.0f, percent));
    layout.add (makeFloat (ParameterIds::decay, "Decay", 25.0f, 100.0f, 1.0f, 100.0f, percent));
    layout.add (makeFloat (ParameterIds::tone, "Tone", -100.0f, 100.0f, 1.0f, 0.0f, tone));
    layout.add (makeFloat (ParameterIds::width, "Width", 0.0f, 200.0f, 1.0f, 100.0f, percent));
    layout.add (std::make_unique<juce::AudioParameterChoice> (juce::ParameterID { ParameterIds::division, 1 }, "Time",
                                                               divisionNames, 3));
    layout.add (std::make_unique<juce::AudioParameterBool> (juce::ParameterID { ParameterIds::sync, 1 }, "Sync", true));
    // With a skew of 0.5, the knob's midpoint is 10 + 1990 x 0.25, about 508 ms.
    layout.add (makeFloat (ParameterIds::timeMs, "Time (ms)", 10.0f, 2000.0f, 0.5f, 350.0f, milliseconds));
    layout.add (makeFloat (ParameterIds::feedback, "Feedback", 0.0f, 95.0f, 1.0f, 35.0f, percent));
    layout.add (makeFloat (ParameterIds::room, "Room", 0.0f, 100.0f, 1.0f, 50.0f, percent));
    layout.add (makeFloat (ParameterIds::eqAmount, "Amount", -100.0f, 100.0f, 1.0f, 100.0f, signedAmount));
    layout.add (std::make_unique<juce::AudioParameterBool> (juce::ParameterID { ParameterIds::eqLinear, 1 }, "Linear phase", false));
    layout.add (std::make_unique<juce::AudioParameterChoice> (juce::ParameterID { ParameterIds::eqSmooth, 1 }, "Smoothing",
                                                               juce::StringArray { "1/6 OCT", "1/3 OCT" }, 0));
    return layout;
}
