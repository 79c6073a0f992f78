#pragma once

#include "LinkReply.h"
#include "RequestCanceller.h"

// One request to the link server, as the link service sends it: the method, the extra headers
// (the bearer token, then the JSON content type when there is a body), one attempt, and a reply that
// is either whole or reported as no reply.
struct HttpRequest
{
    juce::String method;   // "GET" or "POST"; a POST is sent as one even without a body
    juce::String address;  // absolute: the server's base address and the path with its query
    juce::String token;    // sent as "Authorization: Bearer <token>" when not empty
    juce::String body;     // JSON text, or empty
    size_t bodyLimit = 0;  // a longer reply body makes the request fail
};

struct HttpTimes
{
    int connectionTimeoutMs = 8000; // also ends a transfer that stalls below 100 bytes a second
    int deadlineMs = 25000;         // the whole request, redirects and body included
};

// Sends the request and waits for its whole reply, on the calling thread (the service thread).
//   - A token goes only to https, or to plain http on this machine (LinkReply::Problem::insecure).
//   - Redirects are followed by hand, at most two, and only within the same origin; any other
//     redirect is the reply (a 3xx status, so the caller's fallback text).
//   - A body that stopped short of its Content-Length, a stream that ended in error, a request cut by
//     its deadline or by the canceller: status 0, no body.
//   - A body over the limit: LinkReply::Problem::tooLarge, no body.
LinkReply performHttpRequest (const HttpRequest& request, const HttpTimes& times, RequestCanceller& canceller);
