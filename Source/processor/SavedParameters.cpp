#include "SavedParameters.h"

#include <cmath>
#include <cstdlib>
#include <optional>
#include <set>

namespace
{
// The whole text must be one number: the framework's own reading takes "12abc" as 12 and "nan" as NaN.
std::optional<double> strictNumber (const juce::var& value)
{
    if (value.isInt() || value.isInt64() || value.isDouble())
        return (double) value;

    if (! value.isString())
        return std::nullopt;

    const auto text = value.toString().trim().toStdString();

    if (text.empty())
        return std::nullopt;

    char* end = nullptr;
    const double number = std::strtod (text.c_str(), &end);

    if (end != text.c_str() + text.size())
        return std::nullopt;

    return number;
}

float restoredValue (const juce::var& saved, const juce::RangedAudioParameter& parameter)
{
    const auto& range = parameter.getNormalisableRange();
    const auto number = strictNumber (saved);

    if (! number.has_value() || ! std::isfinite (*number))
        return range.convertFrom0to1 (parameter.getDefaultValue());

    return (float) juce::jlimit ((double) range.start, (double) range.end, *number);
}
} // namespace

juce::ValueTree sanitisedParameterState (const juce::ValueTree& saved, juce::AudioProcessorValueTreeState& parameters)
{
    // The names the framework gives a parameter's entry and its properties.
    static const juce::Identifier entry ("PARAM"), id ("id"), value ("value");
    auto state = saved.createCopy();

    // One entry per parameter: the last, which is the one the framework reads. It would read an element
    // of another type that names a parameter too, and it writes a value back into the entry it read
    // after setting the parameter from every earlier one, so with two entries for a parameter the saved
    // value moved a little on every save and restore.
    std::set<juce::String> kept;

    for (int i = state.getNumChildren(); --i >= 0;)
    {
        auto child = state.getChild (i);
        const auto paramID = child.getProperty (id).toString();
        auto* parameter = parameters.getParameter (paramID);

        if (parameter == nullptr)
            continue;

        if (! child.hasType (entry) || ! kept.insert (paramID).second)
            state.removeChild (i, nullptr);
        else
            child.setProperty (value, restoredValue (child.getProperty (value), *parameter), nullptr);
    }

    // A parameter the state does not hold (a session saved before it existed, or a damaged one) takes
    // its default too; left out, the framework would give it an entry without a value, and the state
    // saved next would differ from the one saved after it.
    for (auto* parameter : parameters.processor.getParameters())
    {
        const auto& ranged = *static_cast<juce::RangedAudioParameter*> (parameter);

        if (kept.count (ranged.paramID) == 0)
            state.appendChild (juce::ValueTree (entry, { { id, ranged.paramID }, { value, restoredValue ({}, ranged) } }),
                               nullptr);
    }

    return state;
}
