#pragma once

#include <juce_core/juce_core.h>

#include <initializer_list>
#include <utility>

// A JSON object with these properties, in this order. Any thread.
juce::var jsonObject (std::initializer_list<std::pair<juce::Identifier, juce::var>> properties);

// The elements of a JSON array; nothing for any other value. Any thread.
juce::Array<juce::var> elementsOf (const juce::var& array);

// The compact text of a value, as every reply sends it. Any thread.
std::string jsonText (const juce::var& value);
