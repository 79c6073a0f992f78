// One request: its reply read whole or not at all, its body held to a limit, redirects followed only
// within the server's origin, and the text a failure shows.

#include "LinkServiceTesting.h"
#include "ScriptedServer.h"

namespace
{
using Requests = LinkServiceTest;

// Builds a LinkReply by hand so error() and succeeded() can be tested without a network. The body
// is copied using strlen, so it ends at the first NUL byte.
LinkReply replyOf (int status, const char* body, LinkReply::Problem problem = LinkReply::Problem::none)
{
    LinkReply reply;
    reply.status = status;
    reply.body.append (body, strlen (body));
    reply.problem = problem;
    return reply;
}
} // namespace

// Per the cases, error (fallback) gives cantReach for status 0 and insecureServer for the insecure
// problem. It gives unlinkedByPhone for a 401, even when the server sends its own sentence. It
// gives a non-empty "error" string from a JSON object, and the fallback in every other case,
// including a tooLarge reply.
TEST (LinkReply, AFailureShowsTheServersSentenceOrTheRequestsOwn)
{
    const struct
    {
        LinkReply reply;
        juce::String expected;
    } cases[] = {
        { replyOf (0, ""), linktext::cantReach },
        { replyOf (500, R"({"error": "Back in a minute."})"), "Back in a minute." },
        { replyOf (500, R"({"error": ""})"), "fallback" },
        { replyOf (500, R"({"message": "x"})"), "fallback" },
        { replyOf (404, "<html>Not found</html>"), "fallback" },
        { replyOf (410, R"(["error", "x"])"), "fallback" },
        { replyOf (302, ""), "fallback" },
        { replyOf (401, R"({"error": "Your phone unlinked this plugin. Link it again."})"), linktext::unlinkedByPhone },
        { replyOf (200, R"({"error": "x"})", LinkReply::Problem::tooLarge), "fallback" },
        { replyOf (0, "", LinkReply::Problem::insecure), linktext::insecureServer },
        // Bytes that are not UTF-8 are read as U+FFFD; a lead byte at the very end promises bytes
        // past the body, which the JSON reader would otherwise go and read.
        { replyOf (503, "{\"error\": \"Caf\xe9 closed\"}"), juce::String::fromUTF8 ("Caf\xef\xbf\xbd closed") },
        { replyOf (503, "{\"error\": \"x\xf0"), "fallback" },
    };

    for (const auto& each : cases)
        EXPECT_EQ (each.reply.error ("fallback"), each.expected) << each.reply.status << " " << each.reply.body.toString();

    EXPECT_TRUE (replyOf (200, "{}").succeeded());
    // A 200 marked tooLarge is not a success, so a body that was cut off is not treated as a good
    // reply.
    EXPECT_FALSE (replyOf (200, "", LinkReply::Problem::tooLarge).succeeded());
}

TEST_F (Requests, ABodyIsHeldToItsLimitWhetherOrNotItsLengthIsAnnounced)
{
    // A JSON feed of exactly the given length: {"rooms": [], "pad": "xxx…"}.
    const auto feedOfLength = [] (size_t length) {
        const std::string start = R"({"rooms": [], "pad": ")";
        // The 2 accounts for the closing quote and brace, so start, padding and the closing quote
        // and brace add up to exactly length. length must be at least start.size() + 2, or the
        // subtraction wraps around.
        return start + std::string (length - start.size() - 2, 'x') + "\"}";
    };

    const struct
    {
        const char* name;
        size_t length;
        bool announced;
        juce::String expected;
    } cases[] = {
        { "at the limit, announced", LinkService::jsonBodyLimit, true, "" },
        { "at the limit, sent in chunks", LinkService::jsonBodyLimit, false, "" },
        { "one byte over, announced", LinkService::jsonBodyLimit + 1, true, linktext::communityFailed },
        { "one byte over, sent in chunks", LinkService::jsonBodyLimit + 1, false, linktext::communityFailed },
    };

    for (const auto& each : cases)
    {
        SCOPED_TRACE (each.name);
        // The body is shared so that the chunk provider, which runs after the handler has
        // returned, still owns it.
        const auto body = std::make_shared<std::string> (feedOfLength (each.length));
        ScriptedServer server ({ { "GET", "/v1/community/feed", [&] (const httplib::Request&, httplib::Response& response) {
                                      if (each.announced)
                                          return response.set_content (*body, "application/json");

                                      // Without Content-Length the body arrives in chunks of up to
                                      // 100000 bytes, so the limit cannot be checked from a header
                                      // and must hold for the bytes as they come.
                                      response.set_chunked_content_provider ("application/json", [body] (size_t offset, httplib::DataSink& sink) {
                                          if (offset >= body->size())
                                              sink.done();
                                          else
                                              sink.write (body->data() + offset, std::min<size_t> (100000, body->size() - offset));
                                          return true;
                                      });
                                  } } });
        useServer (server.baseUrl());
        LinkService service (testSettings());
        FeedAnswer feed;
        service.browseCommunity ("new", {}, feed.callback());
        ASSERT_TRUE (waitFor (feed));
        // An empty error means the feed was accepted. One byte over the limit gives
        // communityFailed in both modes.
        EXPECT_EQ (feed.get<1>(), each.expected);
    }
}

TEST_F (Requests, RedirectsWithinTheServersOriginAreFollowedTwiceAtMostWithTheToken)
{
    const auto server = startServer ({ roomNamed ("Kitchen") });
    const auto token = linkToken (*server);

    const struct
    {
        int redirects;
        juce::String message;
        int listRequests;
    } cases[] = {
        { 1, "", 2 },
        { 2, "", 3 },
        { 3, linktext::libraryUnreachable, 3 },
    };

    for (const auto& each : cases)
    {
        SCOPED_TRACE (juce::String (each.redirects) + " redirects");
        // Each case starts from a fresh support folder with the token written again, so earlier
        // cases leave no state behind.
        support.deleteRecursively();
        writeLinked (token);
        server->clearLoggedRequests();
        // Redirects the room list the given number of times back to the same origin's /v1/rooms.
        // With 1 or 2 redirects the final list succeeds. With 3, only 3 requests reach the server,
        // so the third redirect is not followed, and the sync reports libraryUnreachable.
        server->plantFault (jsonObject ({ { "request", "listRooms" }, { "fault", "redirect" }, { "times", each.redirects },
                                          { "location", server->baseUrl() + "/v1/rooms" } }));
        LinkService service (testSettings());
        ASSERT_TRUE (syncNow (service));

        EXPECT_EQ (service.getStatus().message, each.message);
        const auto lists = requestsOf (*server, "listRooms");
        EXPECT_EQ (lists.size(), each.listRequests);

        for (const auto& list : lists)
            EXPECT_EQ (list["token"].toString(), token);

        // Clears the faults, so redirects left unused in one case do not carry over into the next.
        server->clearFaults();
    }
}

TEST_F (Requests, APostWithoutABodyIsSentAsAPostAndOnlyJsonBodiesSayTheyAreJson)
{
    const auto server = startServer ({}, { roomNamed ("Wine Bar") });
    writeLinked (linkToken (*server));
    server->clearLoggedRequests();
    LinkService service (testSettings());

    CodeAnswer code;
    // The done callback is ignored; only the makeCode request itself is inspected.
    service.makeCode (code.callback(), [] (bool, juce::String) {});
    ASSERT_TRUE (waitFor (code));
    DoneAnswer added;
    // Even for an unknown post, an importRoom request is sent, and its headers are what this test
    // checks.
    service.addFromCommunity ("nosuchpost", added.callback());
    ASSERT_TRUE (waitFor (added));

    const auto made = requestsOf (*server, "makeCode")[0];
    EXPECT_EQ (made["method"].toString(), "POST");
    EXPECT_EQ (made["body"].toString(), "");
    // makeCode sends a POST with no body, so its request must not claim a JSON content type.
    EXPECT_NE (made["contentType"].toString(), "application/json");
    EXPECT_FALSE ((bool) made["authorization"]);

    const auto imported = requestsOf (*server, "importRoom")[0];
    EXPECT_EQ (imported["contentType"].toString(), "application/json");
    EXPECT_TRUE ((bool) imported["authorization"]);
}
