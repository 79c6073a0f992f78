#pragma once

#include <juce_core/juce_core.h>

// How parameter values read on screen and in a host's automation lanes. Any thread.
namespace ParameterTexts
{
juce::String percent (float value);      // 35 -> "35%"
juce::String milliseconds (float value); // 350 -> "350 ms"
juce::String tone (float value);         // -40 -> "DARK 40", 0 -> "FLAT", 25 -> "BRIGHT 25"
juce::String signedAmount (float value); // 100 -> "+100", -30 -> "-30"
} // namespace ParameterTexts
