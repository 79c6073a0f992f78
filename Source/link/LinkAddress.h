#pragma once

#include <juce_core/juce_core.h>

// Where requests go and what they may carry there. Pure functions of text: any thread.

// The scheme, host and port of an absolute http or https address: two addresses with equal origins
// reach the same server in the same way.
struct WebOrigin
{
    juce::String scheme; // "http" or "https", lower case
    juce::String host;   // lower case; an IPv6 address without its brackets
    int port = 0;        // the scheme's own port when the address names none

    bool isValid() const { return scheme.isNotEmpty() && host.isNotEmpty() && port > 0; }
    bool operator== (const WebOrigin& other) const;
    bool operator!= (const WebOrigin& other) const { return ! operator== (other); }
};

// The origin of an absolute address; an invalid origin for anything else.
WebOrigin originOf (const juce::String& address);

// localhost, 127.0.0.0/8 or ::1: this machine, reached without a network.
bool isLoopbackHost (const juce::String& host);

// A bearer token may go to an https address, or over plain http to this machine only (development
// and tests); never to plain http on another machine.
bool mayCarryToken (const juce::String& address);

// The absolute address a redirect from `from` to `location` leads to, when it stays on the same
// origin; empty when it leaves it or cannot be read. Requests follow only such redirects, so neither
// the token nor a code's secret is ever handed to another server or moved onto plain http.
juce::String sameOriginRedirect (const juce::String& from, const juce::String& location);

// A value from the server or the user, percent-encoded to stand as one query value: letters, digits
// and _ - . ~ ( ) stay, every other UTF-8 byte becomes %XX (a space is %20).
juce::String escapedQueryValue (const juce::String& value);

// The same for one path segment, where dots are encoded too: a "." or ".." that the server sent as
// a room id would otherwise be resolved away by the HTTP client and lead the request, token and all,
// to another path.
juce::String escapedPathSegment (const juce::String& value);
