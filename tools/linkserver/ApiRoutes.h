#pragma once

#include "HttpReplies.h"
#include "LinkServerState.h"

// Wraps the route of one request kind, so that the server can log the request and let faults
// meet it before the route answers.
using RouteWatcher = std::function<Route (const char* requestKind, Route route)>;

// The requests that installations send: codes, the account's rooms, the community feed, imports
// and the rooms' web pages. Routes run on the server's request threads.
class ApiRoutes
{
public:
    explicit ApiRoutes (LinkServerState& state);

    void install (httplib::Server& server, const RouteWatcher& watch);

private:
    LinkServerState& state;

    bool admits (const httplib::Request& request, httplib::Response& response);

    void makeCode (const httplib::Request& request, httplib::Response& response);
    void pollCode (const httplib::Request& request, httplib::Response& response);
    void claimCode (const httplib::Request& request, httplib::Response& response);
    void listRooms (const httplib::Request& request, httplib::Response& response);
    void downloadRoom (const httplib::Request& request, httplib::Response& response);
    void feed (const httplib::Request& request, httplib::Response& response);
    void importRoom (const httplib::Request& request, httplib::Response& response);
    void roomPage (const httplib::Request& request, httplib::Response& response);
};
