/*
 * Tests faults planted on a running link server. Each fault names a request kind or a path, says
 * what goes wrong, and says how often, and it changes how the server answers matching requests.
 * Before each test, the Faults fixture starts a server with one phone room, links a desktop to get
 * a bearer token, and looks up the kitchen room's id. The download helper reads that room through
 * a plain HTTP client, so cut, slow and oversized bodies can be measured. serverPeakMemory reads
 * the server's peak resident memory from the Linux proc filesystem.
 */
#include "LinkServerTesting.h"

#include <httplib.h>

#include <chrono>
#include <fstream>
#include <future>

namespace
{
using std::chrono::milliseconds;
using std::chrono::steady_clock;

class Faults : public LinkServerTest
{
protected:
    // Members initialise in declaration order. The server therefore runs before linkDesktop needs
    // it, and token is set before the kitchen lookup sends it; putting these three fields in
    // another order would use an unset value.
    LinkServerProcess server { ServerSetup().withPhoneRooms (starterFolder ("phone", { "kitchen" })) };
    juce::String token = linkDesktop (server);
    // The phone folder holds only the kitchen starter, so the first listed room is the kitchen.
    juce::String kitchen = server.get ("/v1/rooms", token).json["rooms"][0]["id"].toString();

    httplib::Client client() const
    {
        // A plain httplib client on the server's port gives callers the error code, headers and
        // body chunks as they arrive.
        httplib::Client made ("127.0.0.1", server.port());
        // httplib takes this integer as seconds. Twenty seconds is long enough for the huge and
        // trickling downloads to keep reading.
        made.set_read_timeout (20);
        return made;
    }

    // Carries the fixture's token for requests made through client() rather than through the
    // server's own helpers.
    httplib::Headers bearer() const { return { { "Authorization", ("Bearer " + token).toStdString() } }; }

    // A download read piece by piece, as far as the server sends it or until the time is up.
    struct Download
    {
        // Every body chunk received, appended in arrival order.
        std::string bytes;
        // The header as sent, or empty when the response has none.
        std::string contentLength;
        // Stays Unknown only until download overwrites it with the request's result.
        httplib::Error error = httplib::Error::Unknown;
    };

    // Downloads the kitchen room through streaming callbacks. The response handler records
    // Content-Length before any body arrives, and the content receiver appends each chunk. Once
    // limit has passed, the receiver returns false, which stops httplib reading and leaves a
    // non-success error. Example: with a 2500 ms limit and 8 bytes a second, about 20 bytes are
    // kept.
    Download download (milliseconds limit = milliseconds (20000)) const
    {
        Download got;
        // The clock starts before the connection opens, so connecting counts against the limit.
        const auto start = steady_clock::now();
        auto reader = client();
        const auto result = reader.Get (
            ("/v1/rooms/" + kitchen).toStdString(), bearer(),
            [&] (const httplib::Response& response) {
                // Returning true lets the body be read.
                got.contentLength = response.get_header_value ("Content-Length");
                return true;
            },
            [&] (const char* data, size_t size) {
                got.bytes.append (data, size);
                // A chunk that arrives after the limit is still appended before false is returned;
                // only the chunks after it are lost.
                return steady_clock::now() - start < limit;
            });
        // The result is Success only when the whole body came within both timeouts. A cut or
        // cancelled read keeps whatever bytes arrived.
        got.error = result.error();
        return got;
    }

    // The most memory the server's process has held at once, in kB.
    long serverPeakMemory() const
    {
        // Works only on Linux. The process's status file has a line such as "VmHWM:    51234 kB",
        // which is the high-water mark of resident memory.
        std::ifstream status ("/proc/" + std::to_string (server.processId()) + "/status");
        std::string line;

        // The prefix must match at position 0. std::stol skips the spaces after the six-character
        // label and stops at " kB", so the line above yields 51234.
        while (std::getline (status, line))
            if (line.rfind ("VmHWM:", 0) == 0)
                return std::stol (line.substr (6));

        // -1 when the file can't be read or has no VmHWM line.
        return -1;
    }
};
} // namespace

// Each case plants a one-time fault for listRooms requests and checks three things in order. An
// unrelated feed request is untouched, the next room list gets the faulted reply, and the list
// after that is answered normally.
TEST_F (Faults, AReplacingFaultAnswersTheNextMatchingRequestAndThenTheServerAnswersAgain)
{
    const struct
    {
        const char* name;
        juce::var fault;
        // Receives the faulted reply and asserts on its status, JSON, raw body or Location header.
        std::function<void (const LinkServerProcess::Reply&)> check;
    } cases[] = {
        { "status with an error text",
          jsonObject ({ { "fault", "status" }, { "status", 503 }, { "error", "Back in a minute." } }),
          [] (const auto& reply) {
              EXPECT_EQ (reply.status, 503);
              EXPECT_EQ (reply.json["error"].toString(), "Back in a minute.");
          } },
        { "status without an error text", jsonObject ({ { "fault", "status" }, { "status", 500 } }),
          [] (const auto& reply) {
              EXPECT_EQ (reply.status, 500);
              EXPECT_TRUE (reply.json.isObject());
              EXPECT_FALSE (reply.json.hasProperty ("error"));
          } },
        { "malformed JSON", jsonObject ({ { "fault", "malformed" } }),
          [] (const auto& reply) {
              // A malformed fault keeps status 200 but sends a body that JSON parsing rejects. The
              // body is printed when the check fails.
              juce::var parsed;
              EXPECT_EQ (reply.status, 200);
              EXPECT_TRUE (juce::JSON::parse (juce::String (reply.body), parsed).failed()) << reply.body;
          } },
        { "redirect to another origin",
          jsonObject ({ { "fault", "redirect" }, { "location", "https://elsewhere.example/v1/rooms" } }),
          [] (const auto& reply) {
              EXPECT_EQ (reply.status, 302);
              EXPECT_EQ (reply.location, "https://elsewhere.example/v1/rooms");
          } },
        { "permanent redirect to plain http",
          jsonObject ({ { "fault", "redirect" }, { "status", 308 }, { "location", "http://127.0.0.1:9/v1/rooms" } }),
          [] (const auto& reply) {
              // The given status overrides the redirect's default, which the case above expects to
              // be 302.
              EXPECT_EQ (reply.status, 308);
              EXPECT_EQ (reply.location, "http://127.0.0.1:9/v1/rooms");
          } },
        { "revoked token", jsonObject ({ { "fault", "revoked" } }),
          [] (const auto& reply) {
              // Matches the message a really revoked token gets in the linking tests.
              EXPECT_EQ (reply.status, 401);
              EXPECT_EQ (reply.json["error"].toString(), "Your phone unlinked this plugin. Link it again.");
          } },
    };

    for (const auto& each : cases)
    {
        // Names the case in any failure reported by the checks below.
        SCOPED_TRACE (each.name);
        auto fault = each.fault;
        // Every case is aimed at the room-list kind, so the feed request below is of another kind.
        fault.getDynamicObject()->setProperty ("request", "listRooms");
        server.plantFault (fault);

        // Sent without a token; the feed needs none.
        EXPECT_EQ (server.get ("/v1/community/feed").status, 200) << "another kind of request";
        each.check (server.get ("/v1/rooms", token));
        EXPECT_EQ (server.get ("/v1/rooms", token).status, 200) << "met once only";
    }
}

// A fault matches by request kind, as with downloadRoom, or by path, as /v1/community matches
// /v1/community/feed?sort=top. times 2 makes the next two matching requests fail. times 0 keeps
// the fault until the faults are cleared.
TEST_F (Faults, AFaultMeetsTheRequestsItNamesByKindOrPathAsOftenAsAsked)
{
    // No status is given, so 500 is expected.
    server.plantFault (jsonObject ({ { "request", "downloadRoom" }, { "fault", "status" }, { "times", 2 } }));
    // The list is another kind, so it is answered and does not use up one of the two times.
    EXPECT_EQ (server.get ("/v1/rooms", token).status, 200);
    EXPECT_EQ (server.get ("/v1/rooms/" + kitchen, token).status, 500);
    EXPECT_EQ (server.get ("/v1/rooms/" + kitchen, token).status, 500);
    EXPECT_EQ (server.get ("/v1/rooms/" + kitchen, token).status, 200);

    server.plantFault (jsonObject ({ { "path", "/v1/community" }, { "fault", "status" }, { "status", 502 }, { "times", 0 } }));
    for (int request = 0; request < 3; ++request)
        EXPECT_EQ (server.get ("/v1/community/feed?sort=top").status, 502);
    EXPECT_EQ (server.get ("/v1/rooms", token).status, 200);

    // Removes the fault that had no end.
    server.clearFaults();
    EXPECT_EQ (server.get ("/v1/community/feed?sort=top").status, 200);
}

// Five fault bodies are posted straight to the control endpoint: an unknown fault name, status 42,
// a redirect with no location, an unknown request kind, and a trickle of zero bytes a second. Each
// must come back 400 with a reason.
TEST_F (Faults, AFaultThatCannotBeDoneIsRefused)
{
    const juce::var refused[] = {
        jsonObject ({ { "fault", "explode" } }),
        jsonObject ({ { "fault", "status" }, { "status", 42 } }),
        jsonObject ({ { "fault", "redirect" } }),
        jsonObject ({ { "fault", "status" }, { "request", "makeCoffee" } }),
        jsonObject ({ { "fault", "trickle" }, { "bytesPerSecond", 0 } }),
    };

    for (const auto& fault : refused)
    {
        const auto reply = server.postJson ("/control/faults", fault);
        EXPECT_EQ (reply.status, 400) << juce::JSON::toString (fault, true);
        EXPECT_TRUE (reply.json["error"].toString().isNotEmpty());
    }

    // The list of planted faults stays empty, so no refused fault is stored.
    EXPECT_EQ (server.get ("/control/faults").json["faults"].size(), 0);
}

TEST_F (Faults, AHugeBodyIsStreamedWithoutTheServerHoldingIt)
{
    // 300,000,000 bytes is about 292,969 kB, nearly three times the 102,400 kB peak allowed below.
    // The server can pass only if it sends the body without holding all of it.
    constexpr juce::int64 hugeBytes = 300 * 1000 * 1000;
    server.plantFault (jsonObject ({ { "request", "downloadRoom" }, { "fault", "huge" }, { "bytes", hugeBytes } }));

    const auto got = download();

    EXPECT_EQ (got.error, httplib::Error::Success);
    EXPECT_EQ (got.contentLength, std::to_string (hugeBytes));
    // The test process itself keeps all 300 million bytes in got.bytes; only the server's memory
    // is bounded.
    EXPECT_EQ (static_cast<juce::int64> (got.bytes.size()), hugeBytes);
    EXPECT_LT (serverPeakMemory(), 100 * 1024) << "kB at the peak";
}

TEST_F (Faults, ACutOffBodyEndsHalfWayThroughWhatItsLengthPromised)
{
    // cutOff sends the kitchen room's real Content-Length but ends after half its bytes. With an
    // odd size the half rounds down, so 1001 bytes gives 500.
    server.plantFault (jsonObject ({ { "request", "downloadRoom" }, { "fault", "cutOff" } }));
    const auto room = starterText ("kitchen");

    const auto got = download();

    // The read fails because fewer bytes came than the length promised.
    EXPECT_NE (got.error, httplib::Error::Success);
    EXPECT_EQ (got.contentLength, std::to_string (room.size()));
    EXPECT_EQ (got.bytes, room.substr (0, room.size() / 2));
}

TEST_F (Faults, ATricklingBodyComesAFewBytesASecond)
{
    server.plantFault (jsonObject ({ { "request", "downloadRoom" }, { "fault", "trickle" }, { "bytesPerSecond", 8 } }));
    const auto room = starterText ("kitchen");

    // At 8 bytes a second over 2.5 seconds, about 20 bytes are expected. The bounds of 16 and 40
    // allow for connection time and for the chunk kept after the limit.
    const auto got = download (milliseconds (2500));

    EXPECT_EQ (got.contentLength, std::to_string (room.size()));
    EXPECT_GE (got.bytes.size(), 16u);
    EXPECT_LE (got.bytes.size(), 40u);
    // The bytes that came are the start of the real room file, not filler.
    EXPECT_EQ (got.bytes, room.substr (0, got.bytes.size()));
}

// A hang fault holds the matching feed request open. The request runs on another thread, so the
// test can see it still waiting after 1.5 seconds while a room list is answered. The test then
// clears the faults and sees the connection close with no reply.
TEST_F (Faults, AHangingRequestGetsNoAnswerUntilTheFaultsAreCleared)
{
    server.plantFault (jsonObject ({ { "request", "feed" }, { "fault", "hang" } }));
    // The future's destructor waits for this task, so an unreleased hang would hold the test until
    // the 20-second read timeout.
    auto hanging = std::async (std::launch::async, [this] { return client().Get ("/v1/community/feed").error(); });

    EXPECT_EQ (hanging.wait_for (milliseconds (1500)), std::future_status::timeout);
    EXPECT_EQ (server.get ("/v1/rooms", token).status, 200) << "other requests are still answered";

    server.clearFaults();
    // ASSERT, so get() is called only once the future is ready.
    ASSERT_EQ (hanging.wait_for (milliseconds (3000)), std::future_status::ready);
    EXPECT_NE (hanging.get(), httplib::Error::Success) << "the connection closes without a reply";
    EXPECT_EQ (server.get ("/v1/community/feed").status, 200);
}

// Each log entry records the method, the path with its query, the kind, whether an Authorization
// header came and its token, the body and the content type. The /phone request and the control
// calls are absent, so four requests give three entries.
TEST_F (Faults, TheLogHoldsEachRequestAsItArrivedAndNothingOfTheControlEndpoints)
{
    server.clearLoggedRequests();
    // The code request gets a fault, and it is still logged as it arrived.
    server.plantFault (jsonObject ({ { "request", "makeCode" }, { "fault", "status" } }));

    server.post ("/v1/codes");
    // The query stays percent-encoded in the logged path.
    server.get ("/v1/community/feed?limit=50&sort=top&q=%40an%20na");
    // The body is logged as the text postJson sent, hence the space after the colon in the
    // expected body.
    server.postJson ("/v1/rooms/import", jsonObject ({ { "post", "abc" } }), token);
    server.get ("/phone");

    const auto logged = server.loggedRequests();
    // ASSERT, because the loop indexes expected by position and expected has three entries.
    ASSERT_EQ (logged.size(), 3);

    const struct
    {
        const char* method;
        const char* path;
        const char* kind;
        bool authorization;
        const char* body;
    } expected[] = {
        { "POST", "/v1/codes", "makeCode", false, "" },
        { "GET", "/v1/community/feed?limit=50&sort=top&q=%40an%20na", "feed", false, "" },
        { "POST", "/v1/rooms/import", "importRoom", true, R"({"post": "abc"})" },
    };

    for (int i = 0; i < logged.size(); ++i)
    {
        SCOPED_TRACE (expected[i].path);
        EXPECT_EQ (logged[i]["method"].toString(), expected[i].method);
        EXPECT_EQ (logged[i]["path"].toString(), expected[i].path);
        EXPECT_EQ (logged[i]["kind"].toString(), expected[i].kind);
        EXPECT_EQ (static_cast<bool> (logged[i]["authorization"]), expected[i].authorization);
        // The token is the bearer value when a header came, and empty otherwise.
        EXPECT_EQ (logged[i]["token"].toString(), expected[i].authorization ? token : juce::String());
        EXPECT_EQ (logged[i]["body"].toString(), expected[i].body);
    }

    // Only the import carried a JSON body, so only its content type is checked.
    EXPECT_EQ (logged[2]["contentType"].toString(), "application/json");

    server.clearLoggedRequests();
    EXPECT_EQ (server.loggedRequests().size(), 0);
}
