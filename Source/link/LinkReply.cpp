#include "LinkReply.h"

#include "LinkTexts.h"

juce::var LinkReply::json() const
{
    juce::var parsed;

    if (body.isEmpty() || juce::JSON::parse (body.toString(), parsed).failed())
        return {};

    return parsed;
}

juce::String LinkReply::error (const juce::String& fallback) const
{
    if (problem == Problem::insecure)
        return linktext::insecureServer;

    if (problem == Problem::tooLarge)
        return fallback;

    if (status == 0)
        return linktext::cantReach;

    const auto parsed = json();

    if (parsed.isObject())
        if (const auto text = parsed["error"].toString(); text.isNotEmpty())
            return text;

    return fallback;
}
