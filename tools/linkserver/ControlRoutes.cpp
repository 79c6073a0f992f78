/*
 * Handles the /control/ endpoints by reading fields from the JSON body, calling the state, fault
 * plan, request log or stop signal, and answering with small JSON objects. Failures use the same
 * error replies as the API. These routes are not wrapped by the watcher, so planted faults and the
 * request log never touch them, and no token is checked.
 */
#include "ControlRoutes.h"

#include "HttpReplies.h"
#include "JsonValues.h"

namespace
{
juce::var done()
{
    return jsonObject ({ { "ok", true } });
}

// A missing field converts to empty text rather than failing, so each handler sees absent input as
// an empty string.
juce::String field (const httplib::Request& request, const char* name)
{
    return jsonBodyOf (request)[name].toString();
}
} // namespace

ControlRoutes::ControlRoutes (LinkServerState& stateToControl, FaultPlan& faultPlan, RequestLog& requestLog,
                              StopSignal& stopSignal)
    : state (stateToControl), faults (faultPlan), log (requestLog), stop (stopSignal)
{
}

void ControlRoutes::install (httplib::Server& server)
{
    // Binds a member handler to this object as a Route.
    const auto route = [this] (auto handler) {
        return [this, handler] (const httplib::Request& request, httplib::Response& response) {
            (this->*handler) (request, response);
        };
    };

    server.Post ("/control/phone/enter", withOptionalBody (route (&ControlRoutes::enterCode)));
    server.Post ("/control/phone/code", withOptionalBody (route (&ControlRoutes::showCode)));
    server.Post ("/control/phone/revoke", withOptionalBody (route (&ControlRoutes::revoke)));
    server.Post ("/control/phone/rooms", withOptionalBody (route (&ControlRoutes::addRoom)));
    server.Get ("/control/account", route (&ControlRoutes::account));
    server.Post ("/control/community/like", withOptionalBody (route (&ControlRoutes::like)));
    server.Post ("/control/community/share", withOptionalBody (route (&ControlRoutes::share)));
    server.Post ("/control/codes/expire", withOptionalBody (route (&ControlRoutes::expireCodes)));
    server.Post ("/control/faults", withOptionalBody (route (&ControlRoutes::addFault)));
    server.Get ("/control/faults", route (&ControlRoutes::listFaults));
    server.Post ("/control/faults/clear", withOptionalBody (route (&ControlRoutes::clearFaults)));
    server.Get ("/control/requests", route (&ControlRoutes::listRequests));
    server.Post ("/control/requests/clear", withOptionalBody (route (&ControlRoutes::clearRequests)));
    server.Post ("/control/shutdown", withOptionalBody (route (&ControlRoutes::shutdown)));
}

void ControlRoutes::enterCode (const httplib::Request& request, httplib::Response& response)
{
    // Plays the phone typing in a code that the desktop showed. A token means the link succeeded,
    // and the statuses match the API's: 404 for an unknown code, 410 otherwise.
    const auto use = state.phoneEntersDesktopCode (field (request, "code"));

    if (use.token.isNotEmpty())
        sendJson (response, 200, jsonObject ({ { "token", use.token } }));
    else
        sendError (response, use.standing == CodeStanding::unknown ? 404 : 410, describeUnusableCode (use.standing));
}

void ControlRoutes::showCode (const httplib::Request&, httplib::Response& response)
{
    const auto issued = state.makePhoneCode();
    sendJson (response, 200, jsonObject ({ { "code", issued.code }, { "expires", issued.expires } }));
}

void ControlRoutes::revoke (const httplib::Request& request, httplib::Response& response)
{
    sendJson (response, 200, jsonObject ({ { "revoked", state.revoke (field (request, "token")) } }));
}

void ControlRoutes::addRoom (const httplib::Request& request, httplib::Response& response)
{
    juce::String error;
    // The raw body is the room file itself, not JSON; on failure addRoomFile fills error with the
    // sentence sent back.
    const auto room = state.addRoomFile ({ request.body.data(), request.body.size() }, error);

    if (room == nullptr)
        return sendError (response, 400, error);

    sendJson (response, 200, jsonObject ({ { "id", room->id }, { "name", room->name } }));
}

void ControlRoutes::account (const httplib::Request&, httplib::Response& response)
{
    juce::Array<juce::var> tokens, rooms;

    // Revoked tokens are listed too, with their flag, so a test can see what the phone revoked.
    for (const auto& token : state.tokens())
        tokens.add (jsonObject ({ { "token", token.token }, { "revoked", token.revoked } }));

    for (const auto& room : state.accountRooms())
        rooms.add (jsonObject ({ { "id", room->id }, { "name", room->name } }));

    sendJson (response, 200, jsonObject ({ { "handle", state.handle() }, { "tokens", tokens }, { "rooms", rooms } }));
}

void ControlRoutes::like (const httplib::Request& request, httplib::Response& response)
{
    const auto likes = state.like (field (request, "post"));

    // A negative count marks an unknown post.
    if (likes < 0)
        return sendError (response, 404, "There's no such post.");

    sendJson (response, 200, jsonObject ({ { "likes", likes } }));
}

void ControlRoutes::share (const httplib::Request& request, httplib::Response& response)
{
    const auto post = state.share (field (request, "room"), field (request, "city"));

    // An empty result means the state found no such room to share.
    if (! post)
        return sendError (response, 404, "There's no such room in the account.");

    sendJson (response, 200, jsonObject ({ { "post", post->room->id } }));
}

void ControlRoutes::expireCodes (const httplib::Request&, httplib::Response& response)
{
    state.expireCodes();
    sendJson (response, 200, done());
}

void ControlRoutes::addFault (const httplib::Request& request, httplib::Response& response)
{
    Fault fault;
    juce::String error;

    // parseFault both fills and checks the fault. The id that faults.add returns goes back, and
    // listFaults shows it later.
    if (! parseFault (jsonBodyOf (request), fault, error))
        return sendError (response, 400, error);

    sendJson (response, 200, jsonObject ({ { "id", faults.add (fault) } }));
}

void ControlRoutes::listFaults (const httplib::Request&, httplib::Response& response)
{
    sendJson (response, 200, faults.describe());
}

void ControlRoutes::clearFaults (const httplib::Request&, httplib::Response& response)
{
    // Per FaultKind::hang, clearing also ends the connections that hang faults are holding.
    faults.clear();
    sendJson (response, 200, done());
}

void ControlRoutes::listRequests (const httplib::Request&, httplib::Response& response)
{
    sendJson (response, 200, log.describe());
}

void ControlRoutes::clearRequests (const httplib::Request&, httplib::Response& response)
{
    log.clear();
    sendJson (response, 200, done());
}

void ControlRoutes::shutdown (const httplib::Request&, httplib::Response& response)
{
    // The main thread stops the server once it sees the signal; this reply still goes out first
    // because stopping waits for the request threads.
    stop.raise();
    sendJson (response, 200, done());
}
