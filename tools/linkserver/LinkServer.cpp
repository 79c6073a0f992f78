#include "LinkServer.h"

#include "ApiSentences.h"
#include "FaultReplies.h"
#include "HttpReplies.h"

namespace
{
// Hanging and trickling requests each hold a thread, and tests stack several of them.
constexpr size_t requestThreads = 64;

LoggedRequest loggedRequestOf (const httplib::Request& request, const char* requestKind)
{
    LoggedRequest logged;
    logged.method = textOf (request.method);
    logged.path = targetOf (request);
    logged.kind = requestKind;
    logged.authorization = request.has_header ("Authorization");
    logged.token = bearerTokenOf (request);
    logged.contentType = textOf (request.get_header_value ("Content-Type"));
    logged.body = textOf (request.body);
    return logged;
}
} // namespace

LinkServer::LinkServer (LinkServerState& state, StopSignal& stop)
    : stopSignal (stop), api (state), control (state, faults, log, stop), phone (state, faults)
{
    http.new_task_queue = [] { return new httplib::ThreadPool (requestThreads); };
    // Idle connections are let go soon, so that stopping never waits long for them.
    http.set_keep_alive_timeout (1);
    // The library's default also shares the port with any other server that asks for it, which
    // would split the installations' requests between two servers without a word.
    http.set_socket_options ([] (socket_t socket) {
        const int yes = 1;
        setsockopt (socket, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof (yes));
    });

    api.install (http, [this] (const char* requestKind, Route route) { return watch (requestKind, std::move (route)); });
    control.install (http);
    phone.install (http);

    http.Get ("/", [] (const httplib::Request&, httplib::Response& response) { response.set_redirect ("/phone"); });

    const httplib::Server::HandlerWithResponse replyWithSentence = [] (const httplib::Request&, httplib::Response& response) {
        if (! response.body.empty())
            return httplib::Server::HandlerResponse::Unhandled;

        sendError (response, response.status,
                   response.status == 404 ? apiSentence::nothingHere : apiSentence::badRequest);
        return httplib::Server::HandlerResponse::Handled;
    };
    http.set_error_handler (replyWithSentence);
}

int LinkServer::bind (int port)
{
    // Only this machine may reach the server: it hands out tokens and accepts faults from anyone.
    if (port == 0)
        return http.bind_to_any_port ("127.0.0.1");

    return http.bind_to_port ("127.0.0.1", port) ? port : -1;
}

void LinkServer::run()
{
    http.listen_after_bind();
}

void LinkServer::stop()
{
    http.stop();
}

Route LinkServer::watch (const char* requestKind, Route route)
{
    return [this, requestKind, route] (const httplib::Request& request, httplib::Response& response) {
        log.add (loggedRequestOf (request, requestKind));
        const auto fault = faults.meet (requestKind, textOf (request.path));

        if (fault && replacesReply (*fault))
            return answerWithFault (*fault, request, response, faults, stopSignal);

        route (request, response);

        if (fault)
            spoilReply (*fault, response, stopSignal);
    };
}
