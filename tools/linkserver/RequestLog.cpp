/*
 * Keeps logged requests in arrival order behind one mutex that add, clear and describe each take,
 * so describe renders a consistent snapshot as JSON objects under "requests".
 */
#include "RequestLog.h"

#include "JsonValues.h"

// The entry is taken by value and moved in, so a temporary costs no copy.
void RequestLog::add (LoggedRequest request)
{
    const std::lock_guard<std::mutex> guard (lock);
    requests.push_back (std::move (request));
}

void RequestLog::clear()
{
    const std::lock_guard<std::mutex> guard (lock);
    requests.clear();
}

juce::var RequestLog::describe() const
{
    const std::lock_guard<std::mutex> guard (lock);
    juce::Array<juce::var> list;

    for (const auto& request : requests)
        list.add (jsonObject ({ { "method", request.method },
                                { "path", request.path },
                                { "kind", request.kind },
                                { "authorization", request.authorization },
                                { "token", request.token },
                                { "contentType", request.contentType },
                                { "body", request.body } }));

    return jsonObject ({ { "requests", list } });
}
