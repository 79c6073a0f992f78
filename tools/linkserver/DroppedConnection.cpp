#include "DroppedConnection.h"

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace
{
int portOf (const sockaddr_storage& address)
{
    if (address.ss_family == AF_INET)
        return ntohs (reinterpret_cast<const sockaddr_in&> (address).sin_port);

    if (address.ss_family == AF_INET6)
        return ntohs (reinterpret_cast<const sockaddr_in6&> (address).sin6_port);

    return -1;
}

bool connects (int descriptor, int localPort, int remotePort)
{
    sockaddr_storage local {}, remote {};
    socklen_t localSize = sizeof (local), remoteSize = sizeof (remote);

    return getsockname (descriptor, reinterpret_cast<sockaddr*> (&local), &localSize) == 0
           && getpeername (descriptor, reinterpret_cast<sockaddr*> (&remote), &remoteSize) == 0
           && portOf (local) == localPort && portOf (remote) == remotePort;
}
} // namespace

void dropConnectionOf (const httplib::Request& request)
{
    // The library hands a route no socket, so the connection is found among the process's
    // descriptors by its two ports; the serving thread keeps the descriptor open meanwhile.
    const auto highest = static_cast<int> (sysconf (_SC_OPEN_MAX));

    for (int descriptor = 0; descriptor < highest && descriptor < 65536; ++descriptor)
        if (connects (descriptor, request.local_port, request.remote_port))
        {
            shutdown (descriptor, SHUT_RDWR);
            return;
        }
}
