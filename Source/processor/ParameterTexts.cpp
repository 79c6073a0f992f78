/*
 * Formats values as whole numbers with a unit or word. tone reads anything from -1 to 1 as FLAT,
 * so -0.8 gives "FLAT" and -1.4 gives "DARK 1".
 */
#include "ParameterTexts.h"

namespace ParameterTexts
{
juce::String percent (float value)
{
    return juce::String (juce::roundToInt (value)) + "%";
}

juce::String milliseconds (float value)
{
    return juce::String (juce::roundToInt (value)) + " ms";
}

juce::String tone (float value)
{
    if (value < -1.0f)
        return "DARK " + juce::String (juce::roundToInt (-value));

    if (value > 1.0f)
        return "BRIGHT " + juce::String (juce::roundToInt (value));

    return "FLAT";
}

juce::String signedAmount (float value)
{
    const auto number = juce::String (juce::roundToInt (value));
    // The plus sign needs a value above 0.5, so 0.4 reads "0", not "+0".
    return value > 0.5f ? "+" + number : number;
}
} // namespace ParameterTexts
