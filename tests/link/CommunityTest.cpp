// The community feed: what is asked for, what comes back, and adding a shared room.

#include "LinkServiceTesting.h"
#include "ScriptedServer.h"

namespace
{
using Community = LinkServiceTest;

// Collects each room's "name" in the order the feed gave the rooms, so a test can find a room's
// index by its name or compare the leading names with the ones it expects.
juce::StringArray namesOf (const juce::Array<juce::var>& rooms)
{
    juce::StringArray names;

    for (const auto& room : rooms)
        names.add (room["name"].toString());

    return names;
}
} // namespace

TEST_F (Community, TheFeedIsAskedForWithItsSortAndSearchAndPassedOnAsItCame)
{
    // Three community rooms with distinct seeds and no phone rooms; browsing needs no link, so no
    // token is set before the first request.
    const auto server = startServer ({}, { roomNamed ("Kitchen", 1), roomNamed ("Bedroom", 2), roomNamed ("Wine Bar", 3) });
    LinkService service (testSettings());

    // An unfiltered "new" browse runs first, to learn the ids the server gave the rooms and to
    // check that all three come back.
    FeedAnswer everything;
    service.browseCommunity ("new", {}, everything.callback());
    ASSERT_TRUE (waitFor (everything));
    ASSERT_EQ (everything.get<0>().size(), 3);
    // Bedroom is found by name rather than by position, since nothing here assumes the order of
    // "new"; liking it twice puts it ahead of the others under "top".
    const auto bedroom = everything.get<0>()[namesOf (everything.get<0>()).indexOf ("Bedroom")]["id"].toString();
    server->like (bedroom);
    server->like (bedroom);
    server->clearLoggedRequests();

    // Each case gives the sort and query passed to browseCommunity, the exact path expected, and
    // the names expected at the head of the result; an empty list means no room may come back.
    const struct
    {
        const char* sort;
        const char* query;
        const char* path;
        juce::StringArray firstNames;
    } cases[] = {
        { "top", "", "/v1/community/feed?limit=50&sort=top", { "Bedroom" } },
        { "top", "   ", "/v1/community/feed?limit=50&sort=top", { "Bedroom" } },
        { "new", " kit ", "/v1/community/feed?limit=50&sort=new&q=kit", { "Kitchen" } },
        { "new", "@ana b", "/v1/community/feed?limit=50&sort=new&q=%40ana%20b", {} },
        { "new", "a&sort=top#", "/v1/community/feed?limit=50&sort=new&q=a%26sort%3Dtop%23", {} },
    };

    for (const auto& each : cases)
    {
        SCOPED_TRACE (juce::String (each.sort) + " '" + each.query + "'");
        server->clearLoggedRequests();
        FeedAnswer feed;
        service.browseCommunity (each.sort, each.query, feed.callback());
        ASSERT_TRUE (waitFor (feed));

        // Every answer must run on the message thread with an empty error text, even when the
        // query matches nothing.
        EXPECT_TRUE (feed.onMessageThread);
        EXPECT_EQ (feed.get<1>(), "");
        const auto names = namesOf (feed.get<0>());

        if (each.firstNames.isEmpty())
        {
            EXPECT_TRUE (names.isEmpty());
        }

        // Only the leading names are compared. A StringArray returns an empty string past its end,
        // so a feed shorter than expected fails the comparison instead of reading out of range.
        for (int i = 0; i < each.firstNames.size(); ++i)
            EXPECT_EQ (names[i], each.firstNames[i]);

        // Exactly one feed request per browse, and its path is compared whole, so the parameter
        // order is part of the contract.
        const auto asked = requestsOf (*server, "feed");
        ASSERT_EQ (asked.size(), 1);
        EXPECT_EQ (asked[0]["path"].toString(), each.path);
        EXPECT_FALSE ((bool) asked[0]["authorization"]) << "browsing needs no link";
    }

    // The elements are passed on as the server sent them.
    const auto first = everything.get<0>()[0];

    // The first room of the unfiltered browse must still carry each property the server sent; only
    // their presence is checked, not their values.
    for (const auto* key : { "id", "name", "creator", "city", "type", "likes" })
        EXPECT_TRUE (first.hasProperty (key)) << key;
}

TEST_F (Community, AFeedWithoutRoomsIsEmptyAndAFailedOneSaysWhy)
{
    // Each case gives the status and body the server answers with, and the room count and error
    // text expected. A "rooms" value that is an object counts as no rooms, a 503 passes on its own
    // "error" sentence, an empty 500 falls back on linktext::communityFailed, and rooms beside a
    // 500 still arrive along with that fallback.
    const struct
    {
        const char* name;
        int status;
        const char* body;
        int rooms;
        juce::String error;
    } cases[] = {
        { "no rooms key", 200, R"({"more": false})", 0, "" },
        { "rooms of another kind", 200, R"({"rooms": {"id": "x"}})", 0, "" },
        { "an error with a sentence", 503, R"({"error": "The feed is resting."})", 0, "The feed is resting." },
        { "an error without one", 500, R"({})", 0, linktext::communityFailed },
        { "rooms beside a failure still come", 500, R"({"rooms": [{"id": "a"}]})", 1, linktext::communityFailed },
    };

    for (const auto& each : cases)
    {
        SCOPED_TRACE (each.name);
        // Each case gets a fresh scripted server that answers the feed path with that case's
        // status and body, and a fresh service pointed at it.
        ScriptedServer server ({ { "GET", "/v1/community/feed", [&] (const httplib::Request&, httplib::Response& response) {
                                      response.status = each.status;
                                      response.set_content (each.body, "application/json");
                                  } } });
        useServer (server.baseUrl());
        LinkService service (testSettings());
        FeedAnswer feed;
        service.browseCommunity ("new", {}, feed.callback());
        ASSERT_TRUE (waitFor (feed));
        EXPECT_EQ (feed.get<0>().size(), each.rooms);
        EXPECT_EQ (feed.get<1>(), each.error);
    }
}

TEST_F (Community, AddingNeedsALinkSendsOnlyTheIdsLettersAndDigitsAndTheRoomArrives)
{
    const auto server = startServer ({}, { roomNamed ("Wine Bar", 3) });
    LinkService service (testSettings());

    // With no token, adding must answer false with linktext::linkFirst.
    DoneAnswer unlinked;
    service.addFromCommunity ("anything", unlinked.callback());
    ASSERT_TRUE (waitFor (unlinked));
    EXPECT_FALSE (unlinked.get<0>());
    EXPECT_EQ (unlinked.get<1>(), linktext::linkFirst);
    // The service is settled before the log is counted, so a request sent late would still be
    // seen.
    ASSERT_TRUE (settle (service));
    EXPECT_EQ (server->loggedRequests().size(), 0) << "nothing is sent while not linked";

    FeedAnswer feed;
    service.browseCommunity ("new", {}, feed.callback());
    ASSERT_TRUE (waitFor (feed));
    const auto postId = feed.get<0>()[0]["id"].toString();
    // The post id comes from a browse made before the link; the token is set only afterwards.
    const auto token = linkToken (*server);
    service.setToken (token);
    server->clearLoggedRequests();

    // Quotes, braces and upper-case letters would break the body; they are dropped, not converted.
    DoneAnswer added;
    // For an id such as abcdef, the argument is "}XabcQ"def followed by a space. The body must
    // carry exactly abcdef, so the quotes, the brace, the upper-case letters and the space are all
    // dropped.
    service.addFromCommunity ("\"}X" + postId.substring (0, 3) + "Q\"" + postId.substring (3) + " ", added.callback());
    ASSERT_TRUE (waitFor (added));
    EXPECT_TRUE (added.get<0>());
    EXPECT_EQ (added.get<1>(), linktext::added);

    const auto imports = requestsOf (*server, "importRoom");
    ASSERT_EQ (imports.size(), 1);
    EXPECT_EQ (imports[0]["method"].toString(), "POST");
    EXPECT_EQ (imports[0]["path"].toString(), "/v1/rooms/import");
    // The body is compared as a whole, so nothing beyond the cleaned id may be sent.
    EXPECT_EQ (imports[0]["body"].toString(), "{\"post\":\"" + postId + "\"}");
    EXPECT_EQ (imports[0]["contentType"].toString(), "application/json");
    // The import carries the linked token, unlike the feed, which carries none.
    EXPECT_EQ (imports[0]["token"].toString(), token);

    // The import asked for a sync at once.
    ASSERT_TRUE (runMessageLoopUntil ([&] { return state().have.size() == 1; }, 5s));
    // The imported room is saved under its name, and the state maps its id to that file name.
    EXPECT_TRUE (library().getChildFile ("Wine Bar.ekkora").existsAsFile());
    EXPECT_EQ (state().have.begin()->second, "Wine Bar.ekkora");

    // "zzzz" survives the filtering but names no shared post; the refusal text is checked word for
    // word.
    DoneAnswer refused;
    service.addFromCommunity ("zzzz", refused.callback());
    ASSERT_TRUE (waitFor (refused));
    EXPECT_FALSE (refused.get<0>());
    EXPECT_EQ (refused.get<1>(), "That room isn't shared any more.");
}

// The browse and the add are queued back to back without waiting, and their callbacks must run in
// the order the requests were made.
TEST_F (Community, ABrowseAndAnAddPostedTogetherAreAnsweredInThatOrder)
{
    const auto server = startServer ({}, { roomNamed ("Wine Bar", 3) });
    LinkService service (testSettings());
    service.setToken (linkToken (*server));
    std::vector<juce::String> order;

    service.browseCommunity ("new", {}, [&] (juce::Array<juce::var>, juce::String) { order.push_back ("browse"); });
    service.addFromCommunity ("zzzz", [&] (bool, juce::String) { order.push_back ("add"); });
    // Both callbacks ignore their arguments and only record their turn; the loop stops once both
    // have run, or after 5 s.
    ASSERT_TRUE (runMessageLoopUntil ([&] { return order.size() == 2; }, 5s));
    EXPECT_EQ (order, (std::vector<juce::String> { "browse", "add" }));
}
