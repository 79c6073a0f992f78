/*
 * Declares the control handlers and the four shared objects they act on. The class holds only
 * references, so the state, fault plan, log and stop signal must outlive it and the server it
 * installs into. Several request threads may call handlers at once and nothing here locks, so any
 * guarding falls to those objects.
 */
#pragma once

#include "FaultPlan.h"
#include "LinkServerState.h"
#include "RequestLog.h"
#include "StopSignal.h"

#include <httplib.h>

// JSON endpoints under /control/ with which tests play the phone, plant faults, read the request
// log and stop the server. Routes run on the server's request threads.
class ControlRoutes
{
public:
    ControlRoutes (LinkServerState& state, FaultPlan& faults, RequestLog& log, StopSignal& stop);

    // Registers fourteen routes, all under /control/, each bound to this object.
    void install (httplib::Server& server);

private:
    LinkServerState& state;
    FaultPlan& faults;
    RequestLog& log;
    StopSignal& stop;

    void enterCode (const httplib::Request& request, httplib::Response& response);
    void showCode (const httplib::Request& request, httplib::Response& response);
    void revoke (const httplib::Request& request, httplib::Response& response);
    void addRoom (const httplib::Request& request, httplib::Response& response);
    void account (const httplib::Request& request, httplib::Response& response);
    void like (const httplib::Request& request, httplib::Response& response);
    void share (const httplib::Request& request, httplib::Response& response);
    void expireCodes (const httplib::Request& request, httplib::Response& response);
    void addFault (const httplib::Request& request, httplib::Response& response);
    void listFaults (const httplib::Request& request, httplib::Response& response);
    void clearFaults (const httplib::Request& request, httplib::Response& response);
    void listRequests (const httplib::Request& request, httplib::Response& response);
    void clearRequests (const httplib::Request& request, httplib::Response& response);
    void shutdown (const httplib::Request& request, httplib::Response& response);
};
