/*
 * Runs the link server as a separate process and checks it from outside. It must answer on
 * loopback and not on any other address of the machine. It must stop with exit code 0 through a
 * shutdown request, SIGTERM or SIGINT, even while requests hang on a planted fault. Its help must
 * name each option, and a bad command line or an impossible start must end with a set code and a
 * single line of error. answersAt is the probe: it asks for the feed and counts any response as an
 * answer.
 */
#include "LinkServerTesting.h"

#include <httplib.h>

#include <arpa/inet.h>
#include <csignal>
#include <future>
#include <ifaddrs.h>
#include <netinet/in.h>

namespace
{
using ServerProcess = LinkServerTest;

// An IPv4 address of this machine other than loopback; empty when it has none.
std::string otherAddressOfThisMachine()
{
    // getifaddrs allocates this list; it is freed once after the loop, whether or not an address
    // was found.
    ifaddrs* interfaces = nullptr;
    std::string found;

    // When interfaces can't be listed, the empty result makes the loopback test skip rather than
    // fail.
    if (getifaddrs (&interfaces) != 0)
        return found;

    // The found.empty() check ends the walk at the first usable address.
    for (auto* each = interfaces; each != nullptr && found.empty(); each = each->ifa_next)
    {
        // Entries with no address, or with an IPv6 or other family, are passed over.
        if (each->ifa_addr == nullptr || each->ifa_addr->sa_family != AF_INET)
            continue;

        const auto address = reinterpret_cast<const sockaddr_in*> (each->ifa_addr)->sin_addr;
        char text[INET_ADDRSTRLEN] = {};

        if ((ntohl (address.s_addr) >> 24) != 127 && inet_ntop (AF_INET, &address, text, sizeof (text)) != nullptr)
            found = text;
    }

    freeifaddrs (interfaces);
    return found;
}

bool answersAt (const std::string& host, int port)
{
    httplib::Client client (host, port);
    // A two second connect timeout makes a refused or unreachable address fail quickly instead of
    // stalling the test.
    client.set_connection_timeout (2);
    // The result is true for any HTTP response, whatever its status, so this tests only whether
    // something listens and replies.
    return static_cast<bool> (client.Get ("/v1/community/feed"));
}
} // namespace

TEST_F (ServerProcess, ItAnswersOnLoopbackOnly)
{
    LinkServerProcess server;
    EXPECT_TRUE (answersAt ("127.0.0.1", server.port()));

    const auto other = otherAddressOfThisMachine();

    if (other.empty())
        GTEST_SKIP() << "this machine has no address but loopback";

    EXPECT_FALSE (answersAt (other, server.port())) << other;
}

TEST_F (ServerProcess, ItStopsCleanlyWhileRequestsHang)
{
    // Each way of stopping gets a fresh server, so one stop can't leave state behind for the next.
    const struct
    {
        const char* how;
        std::function<int (LinkServerProcess&)> stop;
    } ways[] = {
        { "POST /control/shutdown", [] (LinkServerProcess& server) { return server.shutDown (5000); } },
        { "SIGTERM", [] (LinkServerProcess& server) { return server.stopWithSignal (SIGTERM, 5000); } },
        { "SIGINT", [] (LinkServerProcess& server) { return server.stopWithSignal (SIGINT, 5000); } },
    };

    for (const auto& way : ways)
    {
        SCOPED_TRACE (way.how);
        LinkServerProcess server;
        // The hang fault keeps the feed requests below from being answered, so the stop happens
        // while they are still open.
        server.plantFault (jsonObject ({ { "fault", "hang" }, { "times", 0 } }));

        std::vector<std::future<bool>> hanging;
        for (int request = 0; request < 3; ++request)
            hanging.push_back (std::async (std::launch::async, [&server] { return answersAt ("127.0.0.1", server.port()); }));

        // This proves the first request really hangs before the stop. Without it, requests that
        // had already been answered would pass the check below for the wrong reason.
        EXPECT_EQ (hanging[0].wait_for (std::chrono::milliseconds (500)), std::future_status::timeout);
        // Each stop must end the process with exit code 0, even with three requests still open.
        EXPECT_EQ (way.stop (server), 0);

        for (auto& request : hanging)
            EXPECT_FALSE (request.get());
    }
}

TEST_F (ServerProcess, TheHelpNamesEveryOption)
{
    const auto run = runLinkServerToEnd ({ "--help" });

    EXPECT_EQ (run.exitCode, 0);

    // Each listed option must appear somewhere in the help's standard output.
    for (const auto* option : { "--port", "--phone-rooms", "--community", "--state", "--code-seconds", "--handle", "--help" })
        EXPECT_TRUE (run.output.contains (option)) << option;
}

TEST_F (ServerProcess, AWrongCommandLineOrAnImpossibleStartEndsWithItsOwnCodeAndOneLine)
{
    // This server holds its port, so a second server given that port can't listen there.
    LinkServerProcess running;
    // The test never creates this path, so --phone-rooms points at something that is not a folder.
    const auto notAFolder = root.getChildFile ("missing").getFullPathName();
    const auto takenPort = juce::String (running.port());

    const struct
    {
        juce::StringArray args;
        int exitCode;
        const char* says;
    } cases[] = {
        { { "--bogus" }, 2, "Unknown option --bogus" },
        { { "--port" }, 2, "--port needs a value" },
        { { "--port", "70000" }, 2, "--port must be a whole number" },
        { { "--handle", "@me" }, 2, "--handle must be" },
        { { "--phone-rooms", notAFolder }, 1, "is no folder" },
        { { "--port", takenPort }, 1, "couldn't listen on 127.0.0.1:" },
    };

    // The first four cases are argument errors and end with code 2. The last two are start
    // failures, a missing folder and a taken port, and end with code 1.
    for (const auto& each : cases)
    {
        const auto run = runLinkServerToEnd (each.args);
        SCOPED_TRACE (each.args.joinIntoString (" "));
        EXPECT_EQ (run.exitCode, each.exitCode);
        EXPECT_TRUE (run.errors.contains (each.says)) << run.errors;
        // After trailing whitespace is trimmed, no newline may remain, so the error is exactly one
        // line.
        EXPECT_EQ (run.errors.trimEnd().indexOfChar ('\n'), -1) << run.errors;
        // Errors go only to standard error; standard output stays empty.
        EXPECT_EQ (run.output, "");
    }
}
