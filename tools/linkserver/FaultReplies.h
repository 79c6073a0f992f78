#pragma once

#include "Fault.h"
#include "FaultPlan.h"
#include "StopSignal.h"

#include <httplib.h>

// Whether the fault answers in place of the route, or spoils the route's own reply.
bool replacesReply (const Fault& fault);

// Answers the request as the fault says, instead of the route. A hanging fault returns only when
// the faults are cleared or the server stops, and leaves the connection closed. Request threads.
void answerWithFault (const Fault& fault, const httplib::Request& request, httplib::Response& response,
                      const FaultPlan& plan, const StopSignal& stop);

// Sends the route's reply slowly or only half of it, as the fault says. Request threads.
void spoilReply (const Fault& fault, httplib::Response& response, const StopSignal& stop);
