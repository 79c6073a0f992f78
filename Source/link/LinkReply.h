#pragma once

#include <juce_core/juce_core.h>

// The outcome of one request to the link server.
struct LinkReply
{
    // Why the service itself set a reply aside, whatever the server sent.
    enum class Problem
    {
        none,
        tooLarge, // the body went past the request's limit: a failed request with its fallback text
        insecure  // the request would have carried the token unencrypted; nothing was sent
    };

    int status = 0;          // the HTTP status; 0 when no whole reply arrived
    juce::MemoryBlock body;  // the whole body; empty when none arrived or it was set aside
    Problem problem = Problem::none;

    // A whole reply with this status that the service accepted.
    bool hasStatus (int wanted) const { return problem == Problem::none && status == wanted; }
    bool succeeded() const { return hasStatus (200); }

    // The body parsed as JSON; void when it is not JSON.
    juce::var json() const;

    // The user-facing text for a failed request: no reply gives the "can't reach" sentence, a
    // server's non-empty "error" text is passed on, anything else gives the fallback. Any thread.
    juce::String error (const juce::String& fallback) const;
};
