/*
 * Tests the link server's community endpoints by running it as a separate process over a folder of
 * shared rooms. The Community fixture builds that folder through starterFolder and writes a JSON
 * description beside each room, giving creator, city, likes and share time. The tests cover the
 * feed's sorting, limit and search, the fields of one feed entry, importing a post into a linked
 * account once, and how likes and shares change the feed and the public room page.
 */
#include "LinkServerTesting.h"

namespace
{
class Community : public LinkServerTest
{
protected:
    // Four shared rooms, each one first or last in some order: newest is School Gym, most liked
    // is Auditorium, and Kitchen has no city.
    juce::File sharedRooms()
    {
        // The order of the names here is not the feed order; the descriptions written next decide
        // both sorts.
        const auto folder = starterFolder ("community", { "wine-bar", "auditorium", "school-gym", "kitchen" });
        // "marta" and "Marta" differ only in case, so a creator search must ignore case to find
        // both; Kitchen's description has no "city" key at all.
        describe (folder, "wine-bar", R"({"creator": "marta", "city": "Lisbon", "likes": 7, "shared": "2020-01-03T10:00:00Z"})");
        describe (folder, "auditorium", R"({"creator": "Marta", "city": "Lisbon", "likes": 30, "shared": "2020-01-01T10:00:00Z"})");
        describe (folder, "school-gym", R"({"creator": "joao", "city": "Porto", "likes": 12, "shared": "2020-01-04T10:00:00Z"})");
        describe (folder, "kitchen", R"({"creator": "annamar", "likes": 0, "shared": "2020-01-02T10:00:00Z"})");
        return folder;
    }

    static void describe (const juce::File& folder, const juce::String& room, const juce::String& json)
    {
        EXPECT_TRUE (folder.getChildFile (room + ".json").replaceWithText (json));
    }
};
} // namespace

TEST_F (Community, TheFeedSortsSearchesAndStopsAtItsLimit)
{
    LinkServerProcess server (ServerSetup().withCommunity (sharedRooms()));

    // Traced from the descriptions: sort=new orders by share time, newest first, and sort=top
    // orders by likes 30, 12, 7, 0. "q=i" keeps Wine Bar, Kitchen and Auditorium, each with an "i"
    // in its name. "@mar" finds marta and Marta but not annamar, so an @ query matches the creator
    // from its start. A query of only spaces acts like no query.
    const struct
    {
        const char* query;
        juce::StringArray names;
    } cases[] = {
        { "sort=new", { "School Gym", "Wine Bar", "Kitchen", "Auditorium" } },
        { "sort=top", { "Auditorium", "School Gym", "Wine Bar", "Kitchen" } },
        { "limit=2&sort=top", { "Auditorium", "School Gym" } },
        { "limit=0&sort=new", {} },
        { "limit=50&sort=new&q=GYM", { "School Gym" } },
        { "limit=50&sort=new&q=i", { "Wine Bar", "Kitchen", "Auditorium" } },
        { "limit=50&sort=new&q=wine%20bar", { "Wine Bar" } },
        { "limit=50&sort=new&q=%40mar", { "Wine Bar", "Auditorium" } },
        { "limit=50&sort=top&q=%40MARTA", { "Auditorium", "Wine Bar" } },
        { "limit=50&sort=new&q=%40nobody", {} },
        { "limit=50&sort=new&q=%20%20", { "School Gym", "Wine Bar", "Kitchen", "Auditorium" } },
    };

    for (const auto& each : cases)
    {
        const auto reply = server.get (juce::String ("/v1/community/feed?") + each.query);
        EXPECT_EQ (reply.status, 200) << each.query;
        EXPECT_EQ (namesOf (reply.json), each.names) << each.query;
    }

    // An unknown sort value and a limit that is not a number are both refused with 400 and a
    // non-empty "error".
    for (const auto* refused : { "sort=old", "limit=many&sort=new" })
    {
        const auto reply = server.get (juce::String ("/v1/community/feed?") + refused);
        EXPECT_EQ (reply.status, 400) << refused;
        EXPECT_TRUE (reply.json["error"].toString().isNotEmpty()) << refused;
    }
}

TEST_F (Community, AFeedRoomCarriesWhatThePanelShows)
{
    LinkServerProcess server (ServerSetup().withCommunity (sharedRooms()));
    const auto feed = server.get ("/v1/community/feed?limit=50&sort=new").json["rooms"];

    // Under sort=new Wine Bar is second newest, hence index 1.
    const auto wineBar = feed[1];
    EXPECT_EQ (wineBar["name"].toString(), "Wine Bar");
    EXPECT_EQ (wineBar["creator"].toString(), "marta");
    EXPECT_EQ (wineBar["city"].toString(), "Lisbon");
    EXPECT_EQ (wineBar["type"].toString(), "reverb");
    EXPECT_TRUE (wineBar["likes"].isInt() || wineBar["likes"].isInt64());
    EXPECT_EQ (static_cast<int> (wineBar["likes"]), 7);
    EXPECT_TRUE (wineBar["id"].toString().containsOnly ("abcdefghijklmnopqrstuvwxyz0123456789"));

    // Index 2 is Kitchen; toString gives "" whether the field is absent or empty.
    EXPECT_EQ (feed[2]["city"].toString(), "") << "Kitchen has no city";
}

TEST_F (Community, AnImportCopiesTheSharedRoomIntoTheAccountOnce)
{
    LinkServerProcess server (ServerSetup().withPhoneRooms (starterFolder ("phone", { "bedroom" }))
                                  .withCommunity (sharedRooms()));
    const auto token = linkDesktop (server);
    // The post id comes from a feed search for "wine", which matches only Wine Bar.
    const auto postId = server.get ("/v1/community/feed?limit=50&sort=new&q=wine").json["rooms"][0]["id"].toString();
    const auto importPost = [&] (const juce::var& body, const juce::String& withToken) {
        return server.postJson ("/v1/rooms/import", body, withToken);
    };

    // Both imports succeed, yet the list below holds Wine Bar once, so a repeated import adds
    // nothing.
    EXPECT_EQ (importPost (jsonObject ({ { "post", postId } }), token).status, 200);
    EXPECT_EQ (importPost (jsonObject ({ { "post", postId } }), token).status, 200);

    const auto rooms = server.get ("/v1/rooms", token).json;
    EXPECT_EQ (namesOf (rooms), juce::StringArray ("Bedroom", "Wine Bar"));
    // The imported room's download equals the starter room's text, so the copy is byte for byte.
    EXPECT_EQ (server.get ("/v1/rooms/" + rooms["rooms"][1]["id"].toString(), token).body, starterText ("wine-bar"));

    const struct
    {
        juce::var body;
        juce::String token;
        int status;
    } refusals[] = {
        { jsonObject ({ { "post", "ffff0000ffff0000" } }), token, 404 },
        { jsonObject ({ { "post", postId } }), {}, 401 },
        { jsonObject ({ { "room", postId } }), token, 400 },
    };

    for (const auto& refusal : refusals)
    {
        const auto reply = importPost (refusal.body, refusal.token);
        EXPECT_EQ (reply.status, refusal.status) << reply.body;
        EXPECT_TRUE (reply.json["error"].toString().isNotEmpty()) << reply.body;
    }

    // The refused imports added nothing: Bedroom and Wine Bar remain.
    EXPECT_EQ (namesOf (server.get ("/v1/rooms", token).json).size(), 2);
}

TEST_F (Community, LikesAndSharesReachTheFeedAndTheRoomPage)
{
    const auto phone = starterFolder ("phone", { "bedroom" });
    LinkServerProcess server (
        ServerSetup().withPhoneRooms (phone).withCommunity (sharedRooms()).withArguments ({ "--handle", "tester" }));
    const auto kitchen = server.get ("/v1/community/feed?sort=new&q=kitchen").json["rooms"][0]["id"].toString();

    // Each like returns the new count. After 13 likes Kitchen passes School Gym's 12 but not
    // Auditorium's 30, hence the top two checked below.
    for (int like = 1; like <= 13; ++like)
        EXPECT_EQ (server.like (kitchen), like);

    EXPECT_EQ (namesOf (server.get ("/v1/community/feed?sort=top&limit=2").json),
               juce::StringArray ("Auditorium", "Kitchen"));

    const auto bedroom = server.get ("/v1/rooms", linkDesktop (server)).json["rooms"][0]["id"].toString();
    const auto post = server.share (bedroom, "Oslo");
    // Sharing a room gives a post id equal to the room's own id.
    EXPECT_EQ (post, bedroom);

    const auto newest = server.get ("/v1/community/feed?sort=new&limit=1").json["rooms"][0];
    EXPECT_EQ (newest["name"].toString(), "Bedroom");
    // The creator comes from the server's --handle argument, not from any description.
    EXPECT_EQ (newest["creator"].toString(), "tester");
    EXPECT_EQ (newest["city"].toString(), "Oslo");

    const auto page = server.get ("/r/" + post);
    EXPECT_EQ (page.status, 200);
    // The public page for a post shows the room name and the creator as "@tester"; an unknown id
    // gets 404.
    EXPECT_TRUE (juce::String (page.body).contains ("Bedroom") && juce::String (page.body).contains ("@tester"));
    EXPECT_EQ (server.get ("/r/ffff0000ffff0000").status, 404);
}
