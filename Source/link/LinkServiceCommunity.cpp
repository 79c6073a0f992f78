// The community feed: browsing the rooms that others shared, and adding one to the phone's library.

#include "LinkAddress.h"
#include "LinkService.h"
#include "LinkTexts.h"

namespace
{
constexpr const char* postIdAlphabet = "abcdefghijklmnopqrstuvwxyz0123456789";

juce::String feedPath (const juce::String& sort, const juce::String& query)
{
    auto path = "/v1/community/feed?limit=50&sort=" + escapedQueryValue (sort);

    if (const auto searched = query.trim(); searched.isNotEmpty())
        path << "&q=" << escapedQueryValue (searched);

    return path;
}

// The id reduced to its alphabet, so the body is well-formed JSON whatever the feed sent.
juce::String importBody (const juce::String& postId)
{
    return "{\"post\":\"" + postId.retainCharacters (postIdAlphabet) + "\"}";
}
} // namespace

void LinkService::browseCommunity (const juce::String& sort, const juce::String& query,
                                   std::function<void (juce::Array<juce::var>, juce::String)> onResult)
{
    post ([this, path = feedPath (sort, query), onResult = std::move (onResult)] {
        const auto reply = http ("GET", path, {}, {});
        const auto json = reply.json();
        juce::Array<juce::var> rooms;

        if (const auto* list = json["rooms"].getArray())
            rooms = *list;

        // A 200 whose body is not JSON is a failed request too, not an empty feed.
        const auto text = reply.succeeded() && json.isObject() ? juce::String()
                                                               : reply.error (linktext::communityFailed);
        deliver ([onResult, rooms, text] { onResult (rooms, text); });
    });
}

void LinkService::addFromCommunity (const juce::String& postId, std::function<void (bool, juce::String)> onDone)
{
    juce::String bearer;
    {
        const juce::ScopedLock hold (lock);
        bearer = token;
    }

    if (bearer.isEmpty())
    {
        juce::MessageManager::callAsync ([onDone = std::move (onDone)] { onDone (false, linktext::linkFirst); });
        return;
    }

    post ([this, bearer, body = importBody (postId), onDone = std::move (onDone)] {
        const auto reply = http ("POST", "/v1/rooms/import", bearer, body);

        if (! reply.succeeded())
        {
            deliver ([onDone, text = reply.error (linktext::addFailed)] { onDone (false, text); });
            return;
        }

        syncRequested = true;
        notify();
        deliver ([onDone] { onDone (true, linktext::added); });
    });
}
