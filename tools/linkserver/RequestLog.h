#pragma once

#include <juce_core/juce_core.h>

#include <mutex>
#include <vector>

// One request as it arrived, before any fault met it.
struct LoggedRequest
{
    juce::String method;
    juce::String path; // with its query, as sent
    juce::String kind; // see RequestKinds.h
    juce::String token; // the bearer token, empty when no Authorization header came
    bool authorization = false;
    juce::String contentType;
    juce::String body;
};

// The requests that installations sent, so that tests can count and read them. Requests for the
// control endpoints and the phone page are not logged. Any thread.
class RequestLog
{
public:
    void add (LoggedRequest request);
    void clear();
    juce::var describe() const;

private:
    mutable std::mutex lock;
    std::vector<LoggedRequest> requests;
};
