/*
 * Helpers that routes use to read requests and write JSON or HTML replies, decoding the library's
 * UTF-8 strings into juce::String.
 */
#include "HttpReplies.h"

#include "JsonValues.h"

httplib::Server::HandlerWithContentReader withOptionalBody (Route route)
{
    return [route] (const httplib::Request& request, httplib::Response& response, const httplib::ContentReader& reader) {
        // A copy, since the library's request is const and the body has to be appended to it.
        auto withBody = request;

        // Only these two headers announce a body; without them the reader is never called.
        if (request.has_header ("Content-Length") || request.has_header ("Transfer-Encoding"))
            reader ([&withBody] (const char* data, size_t size) {
                withBody.body.append (data, size);
                return true;
            });

        route (withBody, response);
    };
}

void sendJson (httplib::Response& response, int status, const juce::var& value)
{
    response.status = status;
    response.set_content (jsonText (value), "application/json");
}

void sendError (httplib::Response& response, int status, const juce::String& sentence)
{
    sendJson (response, status, jsonObject ({ { "error", sentence } }));
}

void sendHtml (httplib::Response& response, int status, const juce::String& html)
{
    response.status = status;
    response.set_content (html.toStdString(), "text/html; charset=utf-8");
}

juce::var jsonBodyOf (const httplib::Request& request)
{
    juce::var parsed;
    // A body that doesn't parse gives a void var rather than a partial value.
    return juce::JSON::parse (textOf (request.body), parsed).wasOk() ? parsed : juce::var();
}

juce::String bearerTokenOf (const httplib::Request& request)
{
    const auto header = textOf (request.get_header_value ("Authorization"));
    // The scheme matches in any case, and 7 is the length of "Bearer ", so "bearer  abc " gives
    // "abc".
    return header.startsWithIgnoreCase ("Bearer ") ? header.substring (7).trim() : juce::String();
}

juce::String parameterOf (const httplib::Request& request, const char* name)
{
    return textOf (request.get_param_value (name));
}

juce::String targetOf (const httplib::Request& request)
{
    // Falls back to the path when the library left the target empty.
    return textOf (request.target.empty() ? request.path : request.target);
}

juce::String textOf (const std::string& utf8)
{
    // Decodes by the given length, not up to a NUL byte.
    return juce::String::fromUTF8 (utf8.data(), static_cast<int> (utf8.size()));
}
