/*
 * Tests the room list and room downloads of a linked desktop, served from a folder of room files.
 * A file that isn't a room is left out. A room's id follows its bytes, so it holds across restarts
 * and renamed copies. A room added through the control endpoint joins the list once, and other
 * bytes are refused.
 */
#include "LinkServerTesting.h"

namespace
{
using AccountRooms = LinkServerTest;

// Ids are non-empty and made only of lower-case letters and digits.
bool isRoomId (const juce::String& id)
{
    return id.isNotEmpty() && id.containsOnly ("abcdefghijklmnopqrstuvwxyz0123456789");
}
} // namespace

TEST_F (AccountRooms, TheListNamesEachRoomFileAndADownloadIsThatFileByteForByte)
{
    const auto phone = starterFolder ("phone", { "kitchen", "bedroom" });
    // This file has the room extension but is not a room.
    ASSERT_TRUE (phone.getChildFile ("notes.ekkora").replaceWithText ("not a room"));
    LinkServerProcess server (ServerSetup().withPhoneRooms (phone));
    const auto token = linkDesktop (server);

    const auto list = server.get ("/v1/rooms", token);
    ASSERT_EQ (list.status, 200);
    // Names are expected in this order, whatever order the files are in.
    EXPECT_EQ (namesOf (list.json), juce::StringArray ("Bedroom", "Kitchen")) << "the file that isn't a room is left out";

    for (const auto& room : *list.json["rooms"].getArray())
    {
        const auto id = room["id"].toString();
        EXPECT_TRUE (isRoomId (id)) << id;

        const auto download = server.get ("/v1/rooms/" + id, token);
        EXPECT_EQ (download.status, 200);
        // For these starters, the lower-cased room name is the starter file's name, so the
        // download can be compared with it byte for byte.
        EXPECT_EQ (download.body, starterText (room["name"].toString().toLowerCase())) << id;
    }

    // A well-formed but unknown id gets 404 with a reason.
    const auto unknown = server.get ("/v1/rooms/ffff0000ffff0000", token);
    EXPECT_EQ (unknown.status, 404);
    EXPECT_TRUE (unknown.json["error"].toString().isNotEmpty());
}

TEST_F (AccountRooms, AnIdFollowsTheBytesSoItHoldsAcrossRestartsAndRenamedCopies)
{
    const auto original = starterFolder ("phone", { "kitchen", "bedroom" });
    const auto renamed = root.getChildFile ("renamed");
    ASSERT_TRUE (renamed.createDirectory().wasOk());
    ASSERT_TRUE (starterFile ("kitchen").copyFileTo (renamed.getChildFile ("a.ekkora")));
    ASSERT_TRUE (starterFile ("bedroom").copyFileTo (renamed.getChildFile ("b.ekkora")));

    // Starts a fresh server on the folder, links, lists, and returns the ids sorted so that
    // listing order doesn't matter.
    const auto idsFrom = [] (const juce::File& folder) {
        LinkServerProcess server (ServerSetup().withPhoneRooms (folder));
        const auto list = server.get ("/v1/rooms", linkDesktop (server));
        juce::StringArray ids;

        for (const auto& room : *list.json["rooms"].getArray())
            ids.add (room["id"].toString());

        ids.sort (false);
        return ids;
    };

    const auto first = idsFrom (original);
    ASSERT_EQ (first.size(), 2);
    EXPECT_NE (first[0], first[1]);
    EXPECT_EQ (idsFrom (original), first);
    // The renamed folder holds the same bytes as a.ekkora and b.ekkora and must give the same ids.
    EXPECT_EQ (idsFrom (renamed), first);
}

TEST_F (AccountRooms, ARoomAddedOnThePhoneJoinsTheListOnceAndOtherBytesAreRefused)
{
    LinkServerProcess server (ServerSetup().withPhoneRooms (starterFolder ("phone", { "kitchen" })));
    const auto token = linkDesktop (server);

    const auto id = server.addPhoneRoom (starterBytes ("wine-bar"));
    EXPECT_TRUE (isRoomId (id));
    // Adding the same bytes again returns the same id and adds no second entry.
    EXPECT_EQ (server.addPhoneRoom (starterBytes ("wine-bar")), id);
    EXPECT_EQ (namesOf (server.get ("/v1/rooms", token).json), juce::StringArray ("Kitchen", "Wine Bar"));
    EXPECT_EQ (server.get ("/v1/rooms/" + id, token).body, starterText ("wine-bar"));

    // Bytes that aren't a room are refused with 400, and the list keeps its two rooms.
    const auto refused = server.post ("/control/phone/rooms", "RIFF but no room at all");
    EXPECT_EQ (refused.status, 400);
    EXPECT_EQ (refused.json["error"].toString(), "This isn't a Ekkora file.");
    EXPECT_EQ (namesOf (server.get ("/v1/rooms", token).json).size(), 2);
}
