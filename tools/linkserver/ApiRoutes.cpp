/*
 * Maps the installation-facing HTTP paths to member handlers and turns LinkServerState results
 * into JSON, HTML or raw room bytes with the status an installation expects. install wraps each
 * handler in the watcher under its request kind, so logging and planted faults reach the request
 * before the handler does. Routes that touch the account's library first pass admits, which turns
 * the bearer token's standing into a 401. Code, feed and room-page routes need no token.
 */
#include "ApiRoutes.h"

#include "ApiSentences.h"
#include "HttpReplies.h"
#include "JsonValues.h"
#include "RequestKinds.h"
#include "RoomPage.h"

namespace
{
constexpr int defaultFeedLimit = 50;
constexpr int largestFeedLimit = 100;

// The first regex group of the route's pattern, such as the code in /v1/codes/(code); it only
// makes sense on routes whose pattern has a group.
juce::String captured (const httplib::Request& request)
{
    return textOf (request.matches[1].str());
}

void sendUnusableCode (httplib::Response& response, CodeStanding standing)
{
    // An unknown code gets 404; every other standing that reaches here gets 410.
    sendError (response, standing == CodeStanding::unknown ? 404 : 410, describeUnusableCode (standing));
}

juce::var feedRoomJson (const CommunityPost& post)
{
    return jsonObject ({ { "id", post.room->id },
                         { "name", post.room->name },
                         { "creator", post.creator },
                         { "city", post.city },
                         { "type", post.room->type },
                         { "likes", post.likes } });
}

// Leaves limit at 50 when the parameter is absent and returns false for anything but 1 to 9
// digits. Larger values are clamped, so "250" gives 100 and "0" gives an empty feed.
bool readFeedLimit (const httplib::Request& request, int& limit)
{
    if (! request.has_param ("limit"))
    {
        limit = defaultFeedLimit;
        return true;
    }

    const auto text = parameterOf (request, "limit");

    // Nine digits at most keeps the value below the int maximum, and the digits-only check rules
    // out a sign, so limit is never negative.
    if (text.isEmpty() || text.length() > 9 || ! text.containsOnly ("0123456789"))
        return false;

    limit = juce::jmin (text.getIntValue(), largestFeedLimit);
    return true;
}
} // namespace

ApiRoutes::ApiRoutes (LinkServerState& stateToServe) : state (stateToServe) {}

void ApiRoutes::install (httplib::Server& server, const RouteWatcher& watch)
{
    // Binds a member-function pointer to this object as a Route, so every route reaches the same
    // state.
    const auto route = [this] (auto handler) {
        return [this, handler] (const httplib::Request& request, httplib::Response& response) {
            (this->*handler) (request, response);
        };
    };

    // Desktop side of linking: POST makes a code with a secret, and GET polls it until a phone
    // enters it. The claim route is the reverse, where the desktop claims a code that the phone
    // shows.
    server.Post ("/v1/codes", withOptionalBody (watch (requestKind::makeCode, route (&ApiRoutes::makeCode))));
    server.Get ("/v1/codes/([^/]+)", watch (requestKind::pollCode, route (&ApiRoutes::pollCode)));
    server.Post ("/v1/codes/([^/]+)/claim", withOptionalBody (watch (requestKind::claimCode, route (&ApiRoutes::claimCode))));
    server.Get ("/v1/rooms", watch (requestKind::listRooms, route (&ApiRoutes::listRooms)));
    server.Post ("/v1/rooms/import", withOptionalBody (watch (requestKind::importRoom, route (&ApiRoutes::importRoom))));
    server.Get ("/v1/rooms/([^/]+)", watch (requestKind::downloadRoom, route (&ApiRoutes::downloadRoom)));
    server.Get ("/v1/community/feed", watch (requestKind::feed, route (&ApiRoutes::feed)));
    server.Get ("/r/([^/]+)", watch (requestKind::roomPage, route (&ApiRoutes::roomPage)));

    const Route nothingHere = [] (const httplib::Request&, httplib::Response& response) {
        sendError (response, 404, apiSentence::nothingHere);
    };
    // Registered after the specific patterns so those are tried first, and logged under the
    // unknown kind.
    server.Get ("/v1/.*", watch (requestKind::unknown, nothingHere));
    server.Post ("/v1/.*", withOptionalBody (watch (requestKind::unknown, nothingHere)));
}

bool ApiRoutes::admits (const httplib::Request& request, httplib::Response& response)
{
    // Revoked and unknown tokens both get 401 but with different sentences, so the user learns
    // whether to link again or link at all.
    switch (state.standingOf (bearerTokenOf (request)))
    {
        case TokenStanding::valid: return true;
        case TokenStanding::revoked: sendError (response, 401, apiSentence::revoked); return false;
        case TokenStanding::unknown: break;
    }

    sendError (response, 401, apiSentence::notLinked);
    return false;
}

void ApiRoutes::makeCode (const httplib::Request&, httplib::Response& response)
{
    const auto issued = state.makeDesktopCode();
    sendJson (response, 200, jsonObject ({ { "code", issued.code }, { "secret", issued.secret }, { "expires", issued.expires } }));
}

void ApiRoutes::pollCode (const httplib::Request& request, httplib::Response& response)
{
    const auto use = state.pollDesktopCode (captured (request), parameterOf (request, "secret"));

    // open means no phone has entered the code yet; taken hands the token over in this same reply.
    if (use.standing == CodeStanding::open)
        sendJson (response, 200, jsonObject ({ { "state", "waiting" } }));
    else if (use.standing == CodeStanding::taken)
        sendJson (response, 200, jsonObject ({ { "state", "linked" }, { "token", use.token } }));
    else
        sendUnusableCode (response, use.standing);
}

void ApiRoutes::claimCode (const httplib::Request& request, httplib::Response& response)
{
    const auto use = state.desktopClaimsPhoneCode (captured (request));

    // A token is the only sign of success; without one, the standing says why.
    if (use.token.isNotEmpty())
        sendJson (response, 200, jsonObject ({ { "token", use.token } }));
    else
        sendUnusableCode (response, use.standing);
}

void ApiRoutes::listRooms (const httplib::Request& request, httplib::Response& response)
{
    if (! admits (request, response))
        return;

    juce::Array<juce::var> rooms;

    for (const auto& room : state.accountRooms())
        rooms.add (jsonObject ({ { "id", room->id },
                                 { "name", room->name },
                                 { "creator", room->creator },
                                 { "type", room->type },
                                 { "size", static_cast<juce::int64> (room->bytes.getSize()) } }));

    sendJson (response, 200, jsonObject ({ { "rooms", rooms } }));
}

void ApiRoutes::downloadRoom (const httplib::Request& request, httplib::Response& response)
{
    if (! admits (request, response))
        return;

    const auto room = state.findAccountRoom (captured (request));

    if (room == nullptr)
        return sendError (response, 404, apiSentence::unknownRoom);

    response.status = 200;
    response.set_content (static_cast<const char*> (room->bytes.getData()), room->bytes.getSize(),
                          "application/octet-stream");
}

void ApiRoutes::feed (const httplib::Request& request, httplib::Response& response)
{
    const auto sort = parameterOf (request, "sort");
    int limit = 0;

    // An empty sort counts as new, since only top selects the most-liked order below.
    if (sort.isNotEmpty() && sort != "new" && sort != "top")
        return sendError (response, 400, apiSentence::badSort);

    if (! readFeedLimit (request, limit))
        return sendError (response, 400, apiSentence::badLimit);

    juce::Array<juce::var> rooms;

    // q passes through as the search text, and Community::feed applies the @handle and name rules
    // to it.
    for (const auto& post : state.feed (sort == "top" ? FeedOrder::mostLiked : FeedOrder::newest,
                                        parameterOf (request, "q"), limit))
        rooms.add (feedRoomJson (post));

    sendJson (response, 200, jsonObject ({ { "rooms", rooms } }));
}

void ApiRoutes::importRoom (const httplib::Request& request, httplib::Response& response)
{
    if (! admits (request, response))
        return;

    const auto postId = jsonBodyOf (request)["post"];

    // Also catches a body with no string post, because the lookup then yields a var that isn't a
    // string.
    if (! postId.isString() || postId.toString().isEmpty())
        return sendError (response, 400, apiSentence::noPost);

    if (! state.importPost (postId.toString()))
        return sendError (response, 404, apiSentence::unknownPost);

    sendJson (response, 200, jsonObject ({ { "id", postId } }));
}

void ApiRoutes::roomPage (const httplib::Request& request, httplib::Response& response)
{
    // Public page: an unknown or unshared post gets the missing-room page with 404.
    if (const auto post = state.findPost (captured (request)))
        sendHtml (response, 200, roomPageHtml (*post));
    else
        sendHtml (response, 404, missingRoomPageHtml());
}
