/*
 * Reads a link server's reply: json() cleans the body into well-formed UTF-8 before parsing it,
 * and error() chooses the user-facing text, putting the service's own verdicts and a missing reply
 * ahead of anything the server wrote.
 */
#include "LinkReply.h"

#include "LinkTexts.h"
#include "rooms/WellFormedUtf8.h"

juce::var LinkReply::json() const
{
    if (body.isEmpty())
        return {};

    // The JSON reader trusts the encoding, and a server's bytes are anyone's.
    const auto text = wellFormedUtf8 (static_cast<const std::uint8_t*> (body.getData()), body.getSize());
    juce::var parsed;

    if (juce::JSON::parse (juce::String::fromUTF8 (text.data(), (int) text.size()), parsed).failed())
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

    // An empty "error" falls through to the fallback, so a failing status without text still reads
    // as the caller's sentence.
    if (parsed.isObject())
        if (const auto text = parsed["error"].toString(); text.isNotEmpty())
            return text;

    return fallback;
}
