/*
 * Thin wrappers over JUCE's var and JSON classes for building objects and writing replies.
 */
#include "JsonValues.h"

juce::var jsonObject (std::initializer_list<std::pair<juce::Identifier, juce::var>> properties)
{
    juce::DynamicObject::Ptr object = new juce::DynamicObject();

    for (const auto& [name, value] : properties)
        object->setProperty (name, value);

    // The var takes its own reference to the object, so the object outlives the local pointer.
    return object.get();
}

juce::Array<juce::var> elementsOf (const juce::var& array)
{
    if (const auto* elements = array.getArray())
        return *elements;

    return {};
}

std::string jsonText (const juce::var& value)
{
    return juce::JSON::toString (value, true).toStdString();
}
