#pragma once

#include <httplib.h>
#include <juce_core/juce_core.h>

#include <functional>

// Small pieces that every route needs to read requests and write replies. Request threads.

using Route = std::function<void (const httplib::Request&, httplib::Response&)>;

// A POST route that also takes requests without a body and without a Content-Length header:
// HTTP gives them an empty body, but the library would wait for the connection to close.
httplib::Server::HandlerWithContentReader withOptionalBody (Route route);

void sendJson (httplib::Response& response, int status, const juce::var& value);

// A failure the way the installation reads one: a JSON object whose "error" is a finished sentence.
void sendError (httplib::Response& response, int status, const juce::String& sentence);

void sendHtml (httplib::Response& response, int status, const juce::String& html);

// The request's body read as JSON; nothing when it isn't.
juce::var jsonBodyOf (const httplib::Request& request);

// The token of an "Authorization: Bearer ..." header; empty without one.
juce::String bearerTokenOf (const httplib::Request& request);

juce::String parameterOf (const httplib::Request& request, const char* name);

// The path with its query, as the client sent it.
juce::String targetOf (const httplib::Request& request);

juce::String textOf (const std::string& utf8);
