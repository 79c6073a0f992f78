/*
 * Parses web addresses into origins and decides where a token may go and which redirects may be
 * followed. originOf splits scheme, host and port by hand and accepts only http and https.
 * mayCarryToken and sameOriginRedirect build on it, and the escaping helpers prepare values for
 * queries and path segments.
 */
#include "LinkAddress.h"

namespace
{
int defaultPortOf (const juce::String& scheme)
{
    // 0 marks any other scheme as unsupported.
    return scheme == "https" ? 443 : (scheme == "http" ? 80 : 0);
}

// "scheme://authority" of an address, as written: everything before its path, query or fragment.
juce::String schemeAndAuthorityOf (const juce::String& address)
{
    // With no "://" the start is 2; originOf checks for it first.
    const auto start = address.indexOf ("://") + 3;
    const auto end = address.indexOfAnyOf ("/?#", start);
    return address.substring (0, end < 0 ? address.length() : end);
}

// "user@host:port" without the user part.
juce::String hostAndPortOf (const juce::String& authority)
{
    // With no "@" the whole authority is kept.
    return authority.fromLastOccurrenceOf ("@", false, false);
}

bool readPort (const juce::String& text, int& port)
{
    // Accepts one to five decimal digits with a value of 1 … 65535: "8080" passes, "0" and "70000"
    // fail.
    if (text.isEmpty() || text.length() > 5 || ! text.containsOnly ("0123456789"))
        return false;

    port = text.getIntValue();
    return port > 0 && port < 65536;
}

bool isIPv4Loopback (const juce::String& host)
{
    juce::StringArray parts;
    parts.addTokens (host, ".", {});

    if (parts.size() != 4 || parts[0] != "127")
        return false;

    for (const auto& part : parts)
        if (part.isEmpty() || part.length() > 3 || ! part.containsOnly ("0123456789") || part.getIntValue() > 255)
            return false;

    return true;
}
} // namespace

bool WebOrigin::operator== (const WebOrigin& other) const
{
    return scheme == other.scheme && host == other.host && port == other.port;
}

WebOrigin originOf (const juce::String& address)
{
    const auto scheme = address.upToFirstOccurrenceOf ("://", false, false).toLowerCase();

    if (defaultPortOf (scheme) == 0 || ! address.contains ("://"))
        return {};

    const auto authority = hostAndPortOf (schemeAndAuthorityOf (address).fromFirstOccurrenceOf ("://", false, false));
    WebOrigin origin { scheme, {}, defaultPortOf (scheme) };
    juce::String portText;

    // For a bracketed IPv6 host, "[::1]:8443" gives host ::1 and port 8443; anything other than a
    // colon after the bracket fails.
    if (authority.startsWithChar ('['))
    {
        origin.host = authority.fromFirstOccurrenceOf ("[", false, false).upToFirstOccurrenceOf ("]", false, false);
        portText = authority.fromFirstOccurrenceOf ("]", false, false);

        if (! authority.contains ("]") || (portText.isNotEmpty() && ! portText.startsWithChar (':')))
            return {};
    }
    else
    {
        origin.host = authority.upToFirstOccurrenceOf (":", false, false);
        // Keeps the colon here and strips it below, so "host:" leaves ":" and fails as an empty
        // port.
        portText = authority.fromFirstOccurrenceOf (":", true, false);
    }

    if (portText.isNotEmpty() && ! readPort (portText.substring (1), origin.port))
        return {};

    origin.host = origin.host.toLowerCase();
    return origin.isValid() ? origin : WebOrigin {};
}

bool isLoopbackHost (const juce::String& host)
{
    const auto name = host.toLowerCase();
    return name == "localhost" || name == "::1" || name == "0:0:0:0:0:0:0:1" || isIPv4Loopback (name);
}

bool mayCarryToken (const juce::String& address)
{
    const auto origin = originOf (address);
    // https may go to any host; plain http only to a loopback host.
    return origin.isValid() && (origin.scheme == "https" || isLoopbackHost (origin.host));
}

juce::String sameOriginRedirect (const juce::String& from, const juce::String& location)
{
    const auto origin = originOf (from);
    const auto target = location.trim();
    juce::String absolute;

    // A location starting "//" takes the source's scheme, and one starting "/" its scheme and
    // authority. Anything else must be absolute, so "next/page" fails and yields nothing.
    if (target.startsWith ("//"))
        absolute = origin.scheme + ":" + target;
    else if (target.startsWithChar ('/'))
        absolute = schemeAndAuthorityOf (from) + target;
    else
        absolute = target;

    return origin.isValid() && originOf (absolute) == origin ? absolute : juce::String();
}

juce::String escapedQueryValue (const juce::String& value)
{
    return juce::URL::addEscapeChars (value, true);
}

juce::String escapedPathSegment (const juce::String& value)
{
    // Dots become %2E after escaping, so ".." reaches the server as "%2E%2E" rather than as a dot
    // segment.
    return escapedQueryValue (value).replace (".", "%2E");
}
