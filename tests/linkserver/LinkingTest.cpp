/*
 * Tests how desktops and phones link to the server through eight-character codes. A desktop code
 * is made with POST /v1/codes and polled with its code and secret until the phone enters it; from
 * then on it carries a bearer token. A phone code is shown by the phone and claimed once by the
 * desktop. Further tests cover code lifetimes, expiring codes on request, revoking tokens, and
 * keeping state across a restart that uses the same state folder.
 */
#include "LinkServerTesting.h"

#include <functional>
#include <thread>

namespace
{
using Linking = LinkServerTest;

// True only for exactly eight characters, each from the listed set. Lower case fails, so codes
// must come back upper-case.
bool isLinkCode (const juce::String& code)
{
    return code.length() == 8 && code.containsOnly ("ABCDEFGHJKLMNPQRSTUVWXYZ23456789");
}
} // namespace

TEST_F (Linking, ADesktopCodeWaitsUntilThePhoneEntersItAndThenCarriesAWorkingToken)
{
    LinkServerProcess server;
    // Taken before the request, so the expiry can be compared with a known earlier time.
    const auto before = juce::Time::currentTimeMillis();
    const auto made = server.post ("/v1/codes");
    const auto code = made.json["code"].toString();
    const auto pollPath = "/v1/codes/" + code + "?secret=" + made.json["secret"].toString();

    ASSERT_EQ (made.status, 200);
    EXPECT_TRUE (isLinkCode (code)) << code;
    EXPECT_TRUE (made.json["secret"].toString().isNotEmpty());
    // expires is an absolute time in milliseconds. It must be about 600000 ms, or ten minutes,
    // after before, within five seconds.
    EXPECT_NEAR (static_cast<double> (static_cast<juce::int64> (made.json["expires"]) - before), 600000.0, 5000.0);

    EXPECT_EQ (server.get (pollPath).json["state"].toString(), "waiting");
    // While the code is waiting, the reply gives an empty token.
    EXPECT_EQ (server.get (pollPath).json["token"].toString(), "");

    const auto wrongSecret = server.get ("/v1/codes/" + code + "?secret=guess");
    // A wrong secret gets 404, as though the code did not exist.
    EXPECT_EQ (wrongSecret.status, 404);
    EXPECT_TRUE (wrongSecret.json["error"].toString().isNotEmpty());

    const auto token = server.enterDesktopCode (code);
    ASSERT_TRUE (token.isNotEmpty());

    const auto linked = server.get (pollPath);
    EXPECT_EQ (linked.status, 200);
    EXPECT_EQ (linked.json["state"].toString(), "linked");
    EXPECT_EQ (linked.json["token"].toString(), token);
    EXPECT_EQ (server.get ("/v1/rooms", token).status, 200);

    // Entering the same code a second time returns an empty token.
    EXPECT_EQ (server.enterDesktopCode (code), "") << "a code links one desktop only";
}

// The first claim of a phone code gets a working token, and a second claim gets 410. A desktop
// code or an unknown code gets 404, so a desktop code can't be claimed this way.
TEST_F (Linking, APhoneCodeIsClaimedOnceAndOnlyAsAPhoneCode)
{
    LinkServerProcess server;
    const auto phoneCode = server.showPhoneCode();
    ASSERT_TRUE (isLinkCode (phoneCode)) << phoneCode;

    const auto claimed = server.post ("/v1/codes/" + phoneCode + "/claim");
    EXPECT_EQ (claimed.status, 200);
    EXPECT_EQ (server.get ("/v1/rooms", claimed.json["token"].toString()).status, 200);

    const auto again = server.post ("/v1/codes/" + phoneCode + "/claim");
    EXPECT_EQ (again.status, 410);
    EXPECT_TRUE (again.json["error"].toString().isNotEmpty());

    const auto desktopCode = server.post ("/v1/codes").json["code"].toString();
    for (const auto& refused : { desktopCode, juce::String ("AAAAAAAA") })
    {
        const auto reply = server.post ("/v1/codes/" + refused + "/claim");
        EXPECT_EQ (reply.status, 404) << refused;
        EXPECT_TRUE (reply.json["error"].toString().isNotEmpty()) << refused;
    }
}

TEST_F (Linking, CodesRunOutAfterTheirLifetimeButATakenCodeKeepsItsToken)
{
    // Codes live one second here; the 1.3-second sleep below passes that with 300 ms to spare.
    LinkServerProcess server (ServerSetup().withArguments ({ "--code-seconds", "1" }));
    const auto open = server.post ("/v1/codes").json;
    const auto taken = server.post ("/v1/codes").json;
    const auto phoneCode = server.showPhoneCode();
    // Entered before the sleep, so taken is linked while it is still alive.
    const auto token = server.enterDesktopCode (taken["code"].toString());

    std::this_thread::sleep_for (std::chrono::milliseconds (1300));

    const auto poll = server.get ("/v1/codes/" + open["code"].toString() + "?secret=" + open["secret"].toString());
    EXPECT_EQ (poll.status, 410);
    EXPECT_TRUE (poll.json["error"].toString().isNotEmpty());

    const auto claim = server.post ("/v1/codes/" + phoneCode + "/claim");
    EXPECT_EQ (claim.status, 410);
    EXPECT_TRUE (claim.json["error"].toString().isNotEmpty());

    // An expired desktop code can no longer be entered either.
    EXPECT_EQ (server.enterDesktopCode (open["code"].toString()), "");

    // Polling a taken code after its lifetime still answers linked, with the same token.
    const auto late = server.get ("/v1/codes/" + taken["code"].toString() + "?secret=" + taken["secret"].toString());
    EXPECT_EQ (late.json["state"].toString(), "linked");
    EXPECT_EQ (late.json["token"].toString(), token);
}

TEST_F (Linking, ExpiringCodesOnRequestEndsTheOpenOnesAtOnce)
{
    LinkServerProcess server;
    const auto made = server.post ("/v1/codes").json;
    const auto phoneCode = server.showPhoneCode();

    // Ends desktop and phone codes that are not yet taken at once, without waiting out their
    // lifetime.
    server.expireCodes();

    EXPECT_EQ (server.get ("/v1/codes/" + made["code"].toString() + "?secret=" + made["secret"].toString()).status, 410);
    EXPECT_EQ (server.post ("/v1/codes/" + phoneCode + "/claim").status, 410);
}

TEST_F (Linking, ARevokedTokenIsRefusedOnEveryRequestThatNeedsOne)
{
    LinkServerProcess server (ServerSetup().withPhoneRooms (starterFolder ("phone", { "kitchen" }))
                                  .withCommunity (starterFolder ("community", { "bedroom" })));
    const auto revoked = linkDesktop (server);
    const auto kept = linkDesktop (server);
    const auto roomId = server.get ("/v1/rooms", kept).json["rooms"][0]["id"].toString();
    const auto postId = server.get ("/v1/community/feed").json["rooms"][0]["id"].toString();

    // revoke returns a count, which must be one here.
    EXPECT_EQ (server.revoke (revoked), 1);

    // The three requests that need a token: listing rooms, downloading one room, and importing a
    // community post.
    const std::function<LinkServerProcess::Reply (const juce::String&)> requests[] = {
        [&] (const juce::String& token) { return server.get ("/v1/rooms", token); },
        [&] (const juce::String& token) { return server.get ("/v1/rooms/" + roomId, token); },
        [&] (const juce::String& token) {
            return server.postJson ("/v1/rooms/import", jsonObject ({ { "post", postId } }), token);
        },
    };

    for (const auto& request : requests)
    {
        const auto refused = request (revoked);
        EXPECT_EQ (refused.status, 401);
        EXPECT_EQ (refused.json["error"].toString(), "Your phone unlinked this plugin. Link it again.");

        // An empty token also gets 401, with some error text rather than the revoked message.
        const auto anonymous = request ({});
        EXPECT_EQ (anonymous.status, 401);
        EXPECT_TRUE (anonymous.json["error"].toString().isNotEmpty());

        // The other token on the same server keeps working, so revoking affects one token only.
        EXPECT_EQ (request (kept).status, 200);
    }
}

TEST_F (Linking, TokensRoomsSharesAndLikesOutliveARestartWithTheSameStateFolder)
{
    const auto stateFolder = root.getChildFile ("state");
    const auto phone = starterFolder ("phone", { "kitchen" });
    const auto community = starterFolder ("community", { "bedroom" });
    juce::String kept, revoked, addedRoom, communityPost;

    {
        // The first server writes its state into stateFolder. The second server, started on the
        // same folders, must see the tokens, the added room, the like and the share.
        LinkServerProcess first (ServerSetup().withPhoneRooms (phone).withCommunity (community).withStateFolder (stateFolder));
        kept = linkDesktop (first);
        revoked = linkDesktop (first);
        first.revoke (revoked);
        addedRoom = first.addPhoneRoom (starterBytes ("wine-bar"));
        communityPost = first.get ("/v1/community/feed").json["rooms"][0]["id"].toString();
        first.like (communityPost);
        first.share (addedRoom, "Lisbon");
        // shutDown must return 0 before the second server starts on the folder.
        ASSERT_EQ (first.shutDown(), 0);
    }

    LinkServerProcess second (ServerSetup().withPhoneRooms (phone).withCommunity (community).withStateFolder (stateFolder));
    EXPECT_EQ (second.get ("/v1/rooms", kept).status, 200);
    EXPECT_EQ (second.get ("/v1/rooms", revoked).status, 401);
    // Kitchen comes from the phone folder and Wine Bar from addPhoneRoom; both survive the
    // restart.
    EXPECT_EQ (namesOf (second.get ("/v1/rooms", kept).json), juce::StringArray ("Kitchen", "Wine Bar"));

    // Sorted by top, the community post with its one like comes before the shared room.
    const auto feed = second.get ("/v1/community/feed?sort=top").json["rooms"];
    ASSERT_EQ (feed.size(), 2);
    EXPECT_EQ (feed[0]["id"].toString(), communityPost);
    EXPECT_EQ (static_cast<int> (feed[0]["likes"]), 1);
    EXPECT_EQ (feed[1]["id"].toString(), addedRoom);
    EXPECT_EQ (feed[1]["city"].toString(), "Lisbon");
}
