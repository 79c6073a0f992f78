#pragma once

#include "ApiRoutes.h"
#include "ControlRoutes.h"
#include "FaultPlan.h"
#include "PhonePage.h"
#include "RequestLog.h"
#include "StopSignal.h"

#include <httplib.h>

// The HTTP server on the loopback interface: the API that installations use, the phone page and
// the control endpoints, with the request log and the faults in between.
class LinkServer
{
public:
    LinkServer (LinkServerState& state, StopSignal& stop);

    // Binds 127.0.0.1 on the port, or on a free port for 0; returns the port, or -1 when it is
    // taken. Main thread, before run().
    int bind (int port);

    // Serves until stop(). Its own thread.
    void run();

    // Ends run() once the requests in flight are done; hanging and trickling requests end when the
    // stop signal is raised, so raise it first. Any thread but run()'s.
    void stop();

private:
    httplib::Server http;
    StopSignal& stopSignal;
    FaultPlan faults;
    RequestLog log;
    ApiRoutes api;
    ControlRoutes control;
    PhonePage phone;

    Route watch (const char* requestKind, Route route);
};
