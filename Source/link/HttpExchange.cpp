/*
 * Sends one link request with JUCE's WebInputStream and follows same-origin redirects by hand.
 * performHttpRequest checks where a token may go, sets one deadline for all hops and loops over
 * sendOnce. sendOnce sets up the stream's headers, method and timeout with automatic redirects
 * off, ties it to the canceller through a Watch and reads the body with readReply. redirected
 * rewrites the request for the next hop.
 */
#include "HttpExchange.h"

#include "LinkAddress.h"

namespace
{
using Clock = RequestCanceller::Clock;

// Two redirects at most, so at most three requests per call.
constexpr int mostRedirects = 2;
constexpr int readChunkBytes = 64 * 1024;

struct Hop
{
    LinkReply reply;
    juce::String location; // the Location header of a redirect
};

juce::String extraHeadersFor (const HttpRequest& request)
{
    juce::String headers;

    if (request.token.isNotEmpty())
        headers << "Authorization: Bearer " << request.token << "\r\n";

    if (request.body.isNotEmpty())
        headers << "Content-Type: application/json\r\n";

    return headers;
}

LinkReply replyWith (int status, LinkReply::Problem problem)
{
    LinkReply reply;
    reply.status = status;
    reply.problem = problem;
    return reply;
}

// Reads the body whole, or finds that it is not: too long, cut off, in error or cancelled.
LinkReply readReply (juce::WebInputStream& stream, const RequestCanceller::Watch& watch, size_t limit)
{
    const auto status = stream.getStatusCode();
    const auto announced = stream.getTotalLength();

    // A Content-Length over the limit fails before any byte is read; an unknown length, which is
    // negative, is checked while reading.
    if (announced > (juce::int64) limit)
        return replyWith (status, LinkReply::Problem::tooLarge);

    juce::MemoryOutputStream body;
    juce::HeapBlock<char> chunk (readChunkBytes);

    for (int got; (got = stream.read (chunk.get(), readChunkBytes)) > 0;)
    {
        // Each chunk is checked before it is kept, so the body never grows past the limit.
        if (body.getDataSize() + (size_t) got > limit)
            return replyWith (status, LinkReply::Problem::tooLarge);

        body.write (chunk.get(), (size_t) got);
    }

    // With a known length, a body that stops short is not whole; with no length, an end without
    // error counts as whole.
    const bool whole = ! watch.cancelledStream() && ! stream.isError() && status > 0
                       && (announced < 0 || (juce::int64) body.getDataSize() == announced);

    if (! whole)
        return {};

    LinkReply reply;
    reply.status = status;
    reply.body = body.getMemoryBlock();
    return reply;
}

// One request without following redirects; JUCE's curl backend would follow them wherever they led.
Hop sendOnce (const HttpRequest& request, const HttpTimes& times, Clock::time_point deadline, RequestCanceller& canceller)
{
    const bool isGet = request.method == "GET";
    auto url = juce::URL (request.address);

    // Any method but GET carries the body as POST data, even an empty one.
    if (! isGet)
        url = url.withPOSTData (request.body);

    juce::WebInputStream stream (url, ! isGet);
    const auto headers = extraHeadersFor (request);

    if (headers.isNotEmpty())
        stream.withExtraHeaders (headers);

    stream.withCustomRequestCommand (request.method);
    stream.withConnectionTimeout (times.connectionTimeoutMs);
    // Redirects come back as 3xx replies, for performHttpRequest to judge.
    stream.withNumRedirectsToFollow (0);

    // The Watch lives through connect and read, so the canceller or the deadline can cut either.
    const RequestCanceller::Watch watch (canceller, stream, deadline);

    if (! stream.connect (nullptr))
        return {};

    Hop hop { readReply (stream, watch, request.bodyLimit), {} };

    if (hop.reply.status >= 300 && hop.reply.status < 400)
        hop.location = stream.getResponseHeaders()["Location"];

    return hop;
}

// 303, and 301 or 302 after a POST, go on as a GET without a body, as browsers and curl do.
HttpRequest redirected (HttpRequest request, int status, const juce::String& address)
{
    request.address = address;

    if (status == 303 || ((status == 301 || status == 302) && request.method == "POST"))
    {
        request.method = "GET";
        request.body = {};
    }

    return request;
}
} // namespace

LinkReply performHttpRequest (const HttpRequest& request, const HttpTimes& times, RequestCanceller& canceller)
{
    if (request.token.isNotEmpty() && ! mayCarryToken (request.address))
        return replyWith (0, LinkReply::Problem::insecure);

    // One deadline covers all hops, so redirects do not extend the request.
    const auto deadline = Clock::now() + std::chrono::milliseconds (times.deadlineMs);
    auto current = request;

    for (int redirects = 0;; ++redirects)
    {
        auto hop = sendOnce (current, times, deadline, canceller);
        const auto next = sameOriginRedirect (current.address, hop.location);

        // The loop ends with this hop's reply on a missing or cross-origin location, after the
        // second redirect, or once the canceller is closed.
        if (hop.location.isEmpty() || next.isEmpty() || redirects == mostRedirects || canceller.isClosed())
            return std::move (hop.reply);

        current = redirected (current, hop.reply.status, next);
    }
}
