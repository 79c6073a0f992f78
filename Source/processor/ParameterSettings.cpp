/*
 * Turns command-line text into a parameter value. parseParameterSetting splits one "id=value"
 * argument. setParameterFromText then picks a reader by the parameter's type (choice, switch or
 * ranged number) and checks the text against the names or the range. Only on success does it set
 * the value, notifying the host; any failure leaves the parameter as it was and writes one
 * sentence into error.
 */
#include "ParameterSettings.h"

#include <cmath>
#include <cstdlib>

namespace
{
// Only text that is wholly one finite number passes: strtod must use up every character, so "35%"
// and "" fail, and "inf" or "nan" fail the isfinite check.
bool parseNumber (const juce::String& text, double& value)
{
    const auto trimmed = text.trim();
    const char* start = trimmed.toRawUTF8();
    char* end = nullptr;
    value = std::strtod (start, &end);
    return trimmed.isNotEmpty() && end != start && *end == '\0' && std::isfinite (value);
}

juce::String parameterIdList (const juce::AudioProcessor& processor)
{
    juce::StringArray ids;

    for (auto* parameter : processor.getParameters())
        if (auto* withId = dynamic_cast<juce::AudioProcessorParameterWithID*> (parameter))
            ids.add (withId->paramID);

    return ids.joinIntoString (", ");
}

juce::String formatted (double value)
{
    // Six decimals, then the trailing zeros and the dot are trimmed, so 250.0 reads "250" and 0.5
    // reads "0.5".
    return juce::String (value, 6).trimCharactersAtEnd ("0").trimCharactersAtEnd (".");
}

bool choiceValue (const juce::AudioParameterChoice& choice, const juce::String& text, float& value, juce::String& error)
{
    // A name, matched case-insensitively, wins over an index. A number counts only when whole and
    // from 0 to size-1, so for "division" "5" is "1/4", while "5.5" and "9" fail.
    const int named = choice.choices.indexOf (text.trim(), true);
    double number = 0.0;

    if (named >= 0)
        value = (float) named;
    else if (parseNumber (text, number) && number == std::floor (number) && number >= 0.0 && number < choice.choices.size())
        value = (float) number;
    else
    {
        error = choice.paramID + " must be one of " + choice.choices.joinIntoString (", ") + " (or its index, 0 to "
                + juce::String (choice.choices.size() - 1) + ").";
        return false;
    }

    return true;
}

bool switchValue (const juce::AudioParameterBool& toggle, const juce::String& text, float& value, juce::String& error)
{
    const auto word = text.trim().toLowerCase();

    if (word == "on" || word == "true" || word == "1")
        value = 1.0f;
    else if (word == "off" || word == "false" || word == "0")
        value = 0.0f;
    else
    {
        error = toggle.paramID + " must be on or off.";
        return false;
    }

    return true;
}

bool numberValue (const juce::RangedAudioParameter& parameter, const juce::String& text, float& value, juce::String& error)
{
    const auto& range = parameter.getNormalisableRange();
    double number = 0.0;

    if (! parseNumber (text, number))
    {
        error = parameter.paramID + " needs a number, not \"" + text + "\".";
        return false;
    }

    // The range is in the parameter's own units and inclusive: for "mix", 100 passes and 100.5
    // gives "mix must be between 0 and 100."
    if (number < range.start || number > range.end)
    {
        error = parameter.paramID + " must be between " + formatted (range.start) + " and " + formatted (range.end) + ".";
        return false;
    }

    value = (float) number;
    return true;
}
} // namespace

bool parseParameterSetting (const juce::String& text, std::pair<juce::String, juce::String>& setting, juce::String& error)
{
    // Only the first "=" splits, so "a=b=c" gives id "a" and value "b=c". An empty value passes
    // here and fails later in the parameter's reader.
    const auto id = text.upToFirstOccurrenceOf ("=", false, false).trim();

    if (! text.containsChar ('=') || id.isEmpty())
    {
        error = "--set needs id=value, as in --set mix=100, not \"" + text + "\".";
        return false;
    }

    setting = { id, text.fromFirstOccurrenceOf ("=", false, false).trim() };
    return true;
}

bool setParameterFromText (juce::AudioProcessorValueTreeState& state, const juce::String& id, const juce::String& text,
                           juce::String& error)
{
    auto* parameter = state.getParameter (id);

    if (parameter == nullptr)
    {
        error = "There is no parameter \"" + id + "\"; the parameters are " + parameterIdList (state.processor) + ".";
        return false;
    }

    float value = 0.0f;
    bool ok = false;

    if (auto* choice = dynamic_cast<juce::AudioParameterChoice*> (parameter))
        ok = choiceValue (*choice, text, value, error);
    else if (auto* toggle = dynamic_cast<juce::AudioParameterBool*> (parameter))
        ok = switchValue (*toggle, text, value, error);
    else
        ok = numberValue (*parameter, text, value, error);

    if (ok)
        parameter->setValueNotifyingHost (parameter->convertTo0to1 (value));

    return ok;
}
