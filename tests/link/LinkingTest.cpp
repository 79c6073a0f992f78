// Linking by a code shown here and taken by the phone, and by a code that the phone shows and the
// user types here; cancelling, expiry and failures with their messages.

#include "LinkServiceTesting.h"
#include "ScriptedServer.h"

namespace
{
using Linking = LinkServiceTest;
} // namespace

TEST_F (Linking, ACodeShownHereLinksOnceThePhoneTakesItAndThePhonesRoomsFollow)
{
    // The whole desktop-code round trip: makeCode hands back a code, the phone side enters it on
    // the server, the done callback reports success, and a sync then pulls in the phone's one
    // room.
    const auto server = startServer ({ roomNamed ("Kitchen") });
    LinkService service (testSettings());
    CodeAnswer code;
    DoneAnswer done;
    // makeCode takes two callbacks: the first answers once with the code, its expiry time and an
    // error text, and the second answers later, when linking ends either way.
    service.makeCode (code.callback(), done.callback());
    ASSERT_TRUE (waitFor (code));

    // Both callbacks are expected on the message thread, so the test checks the flag each answer
    // records.
    EXPECT_TRUE (code.onMessageThread);
    EXPECT_EQ (code.get<0>().length(), 8);
    EXPECT_GT (code.get<1>(), juce::Time::getCurrentTime());
    // An empty third value means the code was made without an error;
    // AFailedNewCodeLeavesThePendingCodeAndItsCallback shows the shape of a failed answer.
    EXPECT_EQ (code.get<2>(), "");

    // Polled while the phone has not taken it.
    runMessageLoopUntil ([&] { return requestsOf (*server, "pollCode").size() >= 2; }, 5s);
    // Two polls have gone by with no answer, so a poll that finds the code still pending does not
    // end the wait.
    EXPECT_FALSE (done.arrived());

    // enterDesktopCode returns the token the server issued for the code, and that token must be
    // the one the service stores in its state.
    const auto token = server->enterDesktopCode (code.get<0>());
    ASSERT_TRUE (waitFor (done));
    EXPECT_TRUE (done.get<0>());
    EXPECT_EQ (done.get<1>(), linktext::linked);
    EXPECT_TRUE (done.onMessageThread);
    // settle waits for the service's background work to finish, so the status and the Library
    // files are read only after the sync has run.
    ASSERT_TRUE (settle (service));

    EXPECT_TRUE (service.getStatus().linked);
    EXPECT_EQ (state().token, token);
    EXPECT_EQ (libraryFiles().size(), 1u) << "the sync followed at once";

    const auto made = requestsOf (*server, "makeCode")[0];
    EXPECT_EQ (made["method"].toString(), "POST");
    // Making and polling a code happen before any token exists, so neither request may carry an
    // authorization header.
    EXPECT_FALSE ((bool) made["authorization"]);

    for (const auto& poll : requestsOf (*server, "pollCode"))
    {
        EXPECT_EQ (poll["method"].toString(), "GET");
        // The poll path carries the code and a secret in its query;
        // APollReplyWithoutAUsableTokenEndsTheCodeAndTheSecretIsSentEscaped checks how the secret
        // is escaped.
        EXPECT_TRUE (poll["path"].toString().startsWith ("/v1/codes/" + code.get<0>() + "?secret="));
        EXPECT_FALSE ((bool) poll["authorization"]);
    }

    // Exactly one call: neither a later poll nor the sync may fire the done callback a second
    // time.
    EXPECT_EQ (done.calls, 1);
}

TEST_F (Linking, AWaitingCodeIsPolledAtItsIntervalAndStaysPending)
{
    const auto server = startServer();
    LinkService service (testSettings());
    CodeAnswer code;
    DoneAnswer done;
    service.makeCode (code.callback(), done.callback());
    ASSERT_TRUE (waitFor (code));
    const auto start = juce::Time::getMillisecondCounter();
    // No phone takes the code, so every poll in this time should find it pending.
    runMessageLoopFor (1200ms);
    const auto elapsed = (int) (juce::Time::getMillisecondCounter() - start);

    const auto polls = requestsOf (*server, "pollCode").size();
    const int interval = testSettings().pollIntervalMs;
    // The lower bound allows each poll up to 350 ms of extra time. For example, with a 200 ms
    // interval and 1200 ms elapsed, at least 1200 / 550 = 2 polls are needed, and the upper bound
    // is 1200 / 200 + 1 = 7.
    EXPECT_GE (polls, elapsed / (interval + 350)) << "about one poll per interval, give or take a pass";
    EXPECT_LE (polls, elapsed / interval + 1);
    EXPECT_FALSE (done.arrived());
}

TEST_F (Linking, ACodeTypedHereIsNormalisedClaimedAndLinks)
{
    const auto server = startServer ({ roomNamed ("Kitchen") });
    const auto phoneCode = server->showPhoneCode();
    LinkService service (testSettings());
    DoneAnswer done;
    // The phone's code is typed in lower case with a space after its fourth character, so
    // "ABCDEFGH" becomes "abcd efgh". The claim path checked below shows the service sends it as
    // the upper-case eight characters.
    service.claimCode (phoneCode.substring (0, 4).toLowerCase() + " " + phoneCode.substring (4).toLowerCase(), done.callback());
    ASSERT_TRUE (waitFor (done));

    EXPECT_TRUE (done.get<0>());
    EXPECT_EQ (done.get<1>(), linktext::linked);
    ASSERT_TRUE (settle (service));
    EXPECT_TRUE (service.getStatus().linked);
    EXPECT_EQ (libraryFiles().size(), 1u) << "a successful claim asks for a sync";

    const auto claims = requestsOf (*server, "claimCode");
    ASSERT_EQ (claims.size(), 1);
    EXPECT_EQ (claims[0]["path"].toString(), "/v1/codes/" + phoneCode + "/claim");
    EXPECT_EQ (claims[0]["method"].toString(), "POST");
    // The claim is a POST with an empty body; the code travels only in the path.
    EXPECT_EQ (claims[0]["body"].toString(), "");
}

TEST_F (Linking, ATypedCodeThatCannotLinkSaysWhyAndAShortOneIsNeverSent)
{
    const auto server = startServer();
    const auto used = server->showPhoneCode();
    // The first direct claim uses up the code, so claiming it again below gets the server's
    // "already used" sentence.
    ASSERT_EQ (server->post ("/v1/codes/" + used + "/claim").status, 200);
    // The server's own error texts are fetched first, so the cases can expect them word for word.
    const auto unknownText = server->post ("/v1/codes/ABCDEFGH/claim").json["error"].toString();
    const auto usedText = server->post ("/v1/codes/" + used + "/claim").json["error"].toString();
    ASSERT_TRUE (unknownText.isNotEmpty() && usedText.isNotEmpty());
    // Clears the direct requests made above, so they are not counted as claims sent by the
    // service.
    server->clearLoggedRequests();

    const struct
    {
        const char* name;
        juce::String typed;
        juce::var fault;
        juce::String expected;
        // claimsSent says whether the typed text reached the server. Text that does not come to
        // eight code characters is refused before any request is made, and the second case shows
        // that characters outside the code alphabet do not count toward the eight.
        int claimsSent;
    } cases[] = {
        { "seven characters", "ABC DEF2", {}, linktext::codeLength, 0 },
        { "only characters outside the alphabet", "iIoO0011", {}, linktext::codeLength, 0 },
        { "nine characters", "ABCDEFGHJ", {}, linktext::codeLength, 0 },
        { "an unknown code", "abcdefgh", {}, unknownText, 1 },
        { "a code already used", used, {}, usedText, 1 },
        { "a failure without a sentence", server->showPhoneCode(), jsonObject ({ { "request", "claimCode" }, { "fault", "status" }, { "status", 500 } }), linktext::claimFailed, 1 },
    };

    LinkService service (testSettings());

    for (const auto& each : cases)
    {
        SCOPED_TRACE (each.name);
        server->clearLoggedRequests();

        // Only the last case plants a fault: a 500 with no error sentence, so the service must
        // fall back to its own claimFailed text.
        if (each.fault.isObject())
            server->plantFault (each.fault);

        DoneAnswer done;
        service.claimCode (each.typed, done.callback());
        ASSERT_TRUE (waitFor (done));
        EXPECT_FALSE (done.get<0>());
        EXPECT_EQ (done.get<1>(), each.expected);
        EXPECT_TRUE (done.onMessageThread);
        // One service is reused across all cases, so each case must leave it unlinked and idle
        // before the next one starts.
        ASSERT_TRUE (settle (service));
        EXPECT_EQ (requestsOf (*server, "claimCode").size(), each.claimsSent);
        EXPECT_FALSE (service.getStatus().linked);
    }
}

// Three ways a waiting code can end at its poll. A 410 and a 404 both show the expiry text,
// whatever sentence the server sends, while any other refusal shows the server's sentence.
TEST_F (Linking, APollThatFindsTheCodeGoneEndsItWithTheExpiryMessage)
{
    const auto server = startServer();
    const struct
    {
        const char* name;
        std::function<void()> endTheCode;
        juce::String expected;
    } cases[] = {
        { "expired (410)", [&] { server->expireCodes(); }, linktext::codeExpired },
        { "unknown (404), whatever the server says", [&] { server->plantFault (jsonObject ({ { "request", "pollCode" }, { "fault", "status" }, { "status", 404 }, { "error", "No such code." } })); }, linktext::codeExpired },
        { "refused with a sentence", [&] { server->plantFault (jsonObject ({ { "request", "pollCode" }, { "fault", "status" }, { "status", 500 }, { "error", "Back soon." } })); }, "Back soon." },
    };

    LinkService service (testSettings());

    for (const auto& each : cases)
    {
        SCOPED_TRACE (each.name);
        CodeAnswer code;
        DoneAnswer done;
        service.makeCode (code.callback(), done.callback());
        ASSERT_TRUE (waitFor (code));
        // The code is ended only after makeCode has answered, so it is a later poll that finds the
        // code gone.
        each.endTheCode();
        ASSERT_TRUE (waitFor (done));
        EXPECT_FALSE (done.get<0>());
        EXPECT_EQ (done.get<1>(), each.expected);

        // No longer pending: no more polls.
        ASSERT_TRUE (settle (service));
        // Polls are counted after settling, so a poll already in flight when the code ended is not
        // taken for a new one.
        const auto polls = requestsOf (*server, "pollCode").size();
        // Waits three poll intervals; any poll in that time would mean the ended code is still
        // scheduled.
        runMessageLoopFor (std::chrono::milliseconds (3 * testSettings().pollIntervalMs));
        EXPECT_EQ (requestsOf (*server, "pollCode").size(), polls);
        EXPECT_EQ (done.calls, 1);
    }
}

// When the server refuses a second makeCode, the first pending code and its done callback must
// stay in place.
TEST_F (Linking, AFailedNewCodeLeavesThePendingCodeAndItsCallback)
{
    const auto server = startServer();
    LinkService service (testSettings());
    CodeAnswer first, second;
    DoneAnswer firstDone, secondDone;
    service.makeCode (first.callback(), firstDone.callback());
    ASSERT_TRUE (waitFor (first));

    server->plantFault (jsonObject ({ { "request", "makeCode" }, { "fault", "status" }, { "status", 503 }, { "error", "Too many codes." } }));
    service.makeCode (second.callback(), secondDone.callback());
    ASSERT_TRUE (waitFor (second));
    EXPECT_EQ (second.get<0>(), "");
    // A failed makeCode answers with an empty code, time zero and the server's sentence.
    EXPECT_EQ (second.get<1>(), juce::Time (0));
    EXPECT_EQ (second.get<2>(), "Too many codes.");

    server->enterDesktopCode (first.get<0>());
    ASSERT_TRUE (waitFor (firstDone));
    EXPECT_TRUE (firstDone.get<0>());
    ASSERT_TRUE (settle (service));
    // Only the first code's done callback fires; the refused call's done callback is never called.
    EXPECT_FALSE (secondDone.arrived());
    EXPECT_TRUE (service.getStatus().linked);
}

TEST_F (Linking, ACodeCancelledWhileItsPollIsInFlightIgnoresTheReplyEvenWhenItSaysLinked)
{
    const auto server = startServer();
    auto settings = testSettings();
    // At 40 bytes a second the linked reply takes a few seconds to arrive, so the deadline is
    // raised to let it finish after cancelCode.
    settings.requestDeadlineMs = 6000; // this test wants the slow reply to arrive
    LinkService service (settings);
    CodeAnswer code;
    DoneAnswer done;
    service.makeCode (code.callback(), done.callback());
    ASSERT_TRUE (waitFor (code));

    // The next poll's reply says "linked", a few bytes a second.
    server->plantFault (jsonObject ({ { "request", "pollCode" }, { "fault", "trickle" }, { "bytesPerSecond", 40 } }));
    // The code is entered before its poll, so the trickled reply carries a linked state and a
    // token.
    ASSERT_NE (server->enterDesktopCode (code.get<0>()), "");
    // cancelCode is called only after the first poll has reached the server, while its reply is
    // still arriving.
    ASSERT_TRUE (runMessageLoopUntil ([&] { return requestsOf (*server, "pollCode").size() == 1; }, 5s));
    service.cancelCode();

    // The longer settle gives the trickled reply time to finish and be dropped.
    ASSERT_TRUE (settle (service, 8s));
    runMessageLoopFor (200ms);
    EXPECT_FALSE (done.arrived());
    EXPECT_FALSE (service.getStatus().linked);
    EXPECT_EQ (state().token, "");
    EXPECT_EQ (requestsOf (*server, "pollCode").size(), 1) << "no code is polled any more";
    // No rooms are listed, because a sync follows only a link that was accepted.
    EXPECT_EQ (requestsOf (*server, "listRooms").size(), 0);
}

TEST_F (Linking, UnlinkingKeepsTheRoomsAndLinkingAgainDownloadsNoneOfThemTwice)
{
    const auto server = startServer ({ roomNamed ("Kitchen"), roomNamed ("Bedroom", 2) });
    LinkService service (testSettings());
    DoneAnswer linked;
    service.claimCode (server->showPhoneCode(), linked.callback());
    ASSERT_TRUE (waitFor (linked));
    ASSERT_TRUE (settle (service));
    const auto files = libraryFiles();
    ASSERT_EQ (files.size(), 2u);

    // cancelCode followed by setToken with an empty token unlinks the service; neither call may
    // touch the Library files or the have map of room ids.
    service.cancelCode();
    service.setToken ({});
    EXPECT_EQ (libraryFiles(), files);
    EXPECT_EQ (state().have.size(), 2u);

    server->clearLoggedRequests();
    DoneAnswer again;
    service.claimCode (server->showPhoneCode(), again.callback());
    ASSERT_TRUE (waitFor (again));
    ASSERT_TRUE (settle (service));
    EXPECT_TRUE (again.get<0>());
    EXPECT_EQ (requestsOf (*server, "listRooms").size(), 1);
    // have still holds both room ids from the first link, so the new sync lists the rooms but
    // downloads none of them.
    EXPECT_EQ (requestsOf (*server, "downloadRoom").size(), 0);
    EXPECT_EQ (libraryFiles(), files);
}

TEST_F (Linking, TokensArentSentOverPlainHttpToAnotherMachine)
{
    // Nothing listens there: the text can only come from the refusal, which sends nothing.
    useServer ("http://192.0.2.1:8787");
    // The token is written as if already linked, so both the sync and addFromCommunity try to send
    // it to a plain-http address on another machine.
    writeLinked ("the-token");
    LinkService service (testSettings());
    ASSERT_TRUE (syncNow (service));
    EXPECT_EQ (service.getStatus().message, linktext::insecureServer);

    DoneAnswer added;
    service.addFromCommunity ("abc", added.callback());
    ASSERT_TRUE (waitFor (added));
    EXPECT_EQ (added.get<1>(), linktext::insecureServer);
    // The refusal leaves the stored token in place and records no sync time.
    EXPECT_TRUE (state().token == "the-token" && state().lastSync == 0);
}

TEST_F (Linking, APollReplyWithoutAUsableTokenEndsTheCodeAndTheSecretIsSentEscaped)
{
    const struct
    {
        const char* name;
        juce::var reply;
    } cases[] = {
        { "linked without a token", jsonObject ({ { "state", "linked" } }) },
        { "linked with an empty token", jsonObject ({ { "state", "linked" }, { "token", "" } }) },
        { "a token that would break its header", jsonObject ({ { "state", "linked" }, { "token", "abc\r\nX-Evil: 1" } }) },
        { "a state it doesn't know", jsonObject ({ { "state", "pending" }, { "token", "abc" } }) },
    };

    for (const auto& each : cases)
    {
        SCOPED_TRACE (each.name);
        ScriptedServer server ({
            { "POST", "/v1/codes", [] (const httplib::Request&, httplib::Response& response) {
                 // The secret is full of characters that must be escaped in a query, and the
                 // expiry of 1 is reported by the code callback as Time (1).
                 ScriptedServer::replyJson (response, jsonObject ({ { "code", "K7QX2M9P" }, { "secret", "a+b/c=d&e f" }, { "expires", (juce::int64) 1 } }));
             } },
            { "GET", "/v1/codes/.+", [&] (const httplib::Request&, httplib::Response& response) { ScriptedServer::replyJson (response, each.reply); } },
        });
        useServer (server.baseUrl());
        LinkService service (testSettings());
        CodeAnswer code;
        DoneAnswer done;
        service.makeCode (code.callback(), done.callback());
        // Each scripted poll reply is one the service cannot use, so waiting on done alone shows
        // the code is ended with linkingStopped rather than polled forever.
        ASSERT_TRUE (waitFor (done));

        EXPECT_FALSE (done.get<0>());
        EXPECT_EQ (done.get<1>(), linktext::linkingStopped);
        EXPECT_FALSE (service.getStatus().linked);
        EXPECT_EQ (code.get<1>(), juce::Time (1));
        ASSERT_GE (server.targets().size(), 2u);
        // targets()[0] is the POST that made the code and targets()[1] is the first poll; in the
        // secret, '+', '/', '=', '&' and the space are each percent-encoded.
        EXPECT_EQ (server.targets()[1], "/v1/codes/K7QX2M9P?secret=a%2Bb%2Fc%3Dd%26e%20f");
    }
}
