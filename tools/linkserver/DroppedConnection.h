#pragma once

#include <httplib.h>

// Closes the connection that carries the request, from the server's side, without a byte of reply:
// whatever the server writes to it afterwards fails and the client sees the connection end.
// The request thread that serves the request, only while it does.
void dropConnectionOf (const httplib::Request& request);
