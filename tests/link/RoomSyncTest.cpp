// The room sync: what it downloads, how it names what it writes, and what it says when it can't.

#include "LinkServiceTesting.h"
#include "ScriptedServer.h"

#include <sys/stat.h>

namespace
{
using RoomSync = LinkServiceTest;

// Lists the rooms stored under the token directly from the test server, as the phone sees them.
// Anything other than an array gives an empty list.
juce::Array<juce::var> roomsOnThePhone (const LinkServerProcess& server, const juce::String& token)
{
    const auto list = server.get ("/v1/rooms", token).json["rooms"];
    return list.isArray() ? *list.getArray() : juce::Array<juce::var>();
}

// Returns the room ids in the server's list order; OnlyRoomsNotHadYetAreDownloaded relies on that
// order to choose which ids count as already had.
juce::StringArray idsOnThePhone (const LinkServerProcess& server, const juce::String& token)
{
    juce::StringArray ids;

    for (const auto& room : roomsOnThePhone (server, token))
        ids.add (room["id"].toString());

    return ids;
}

// Returns the id of the first room with the given name, or an empty string when no room matches.
juce::String idOf (const LinkServerProcess& server, const juce::String& token, const juce::String& name)
{
    for (const auto& room : roomsOnThePhone (server, token))
        if (room["name"].toString() == name)
            return room["id"].toString();

    return {};
}
} // namespace

TEST_F (RoomSync, OnlyRoomsNotHadYetAreDownloaded)
{
    const auto server = startServer ({ roomNamed ("One", 1), roomNamed ("Two", 2), roomNamed ("Three", 3) });
    const auto token = linkToken (*server);
    const auto ids = idsOnThePhone (*server, token);
    ASSERT_EQ (ids.size(), 3);

    // Runs with 0 to 3 rooms already in have. For example, with had = 2 the first two ids are
    // marked as had, and only 3 - 2 = 1 download is expected.
    for (int had = 0; had <= 3; ++had)
    {
        SCOPED_TRACE ("already had: " + juce::String (had));
        support.deleteRecursively();
        std::map<juce::String, juce::String> have;

        for (int i = 0; i < had; ++i)
            have[ids[i]] = "earlier " + juce::String (i) + ".ekkora";

        // The have entries name files that do not exist, which shows the sync goes by the ids in
        // have and not by the files on disk.
        writeLinked (token, have);
        server->clearLoggedRequests();
        LinkService service (testSettings());
        ASSERT_TRUE (syncNow (service));

        const auto downloads = requestsOf (*server, "downloadRoom");
        ASSERT_EQ (downloads.size(), 3 - had);

        for (const auto& download : downloads)
        {
            // The last path segment is the room id, and it must not be one that is already in
            // have.
            EXPECT_FALSE (have.count (download["path"].toString().fromLastOccurrenceOf ("/", false, false)) > 0);
            EXPECT_EQ (download["token"].toString(), token);
        }

        // have ends with all three ids, whether they were downloaded now or before, and phoneRooms
        // counts every room that was listed.
        EXPECT_EQ (state().have.size(), 3u);
        EXPECT_EQ ((int) libraryFiles().size(), 3 - had);
        EXPECT_EQ (state().phoneRooms, 3);
        EXPECT_GT (state().lastSync, 0);
        EXPECT_EQ (service.getStatus().message, "");
    }
}

TEST_F (RoomSync, ARoomTakesTheFirstFreeNameAndIsNeverWrittenTwice)
{
    // Rooms made with different numbers have different bytes, and that difference decides between
    // writing under a new name and skipping the write.
    const auto kitchen = roomNamed ("Kitchen", 1);
    const struct
    {
        const char* name;
        juce::MemoryBlock room;
        std::map<juce::String, juce::MemoryBlock> alreadyThere;
        // Per the cases, the name is the room's name trimmed, with characters not allowed in file
        // names removed, or "Room" if nothing is left. " 2", " 3" and so on are added while the
        // name is taken by a file with other bytes.
        juce::String expected;
        // written is false when a file with the same bytes already holds one of the candidate
        // names; that file's name then goes into have, and nothing new is written.
        bool written;
    } cases[] = {
        { "a free name", kitchen, {}, "Kitchen.ekkora", true },
        { "another Kitchen is there", kitchen, { { "Kitchen.ekkora", roomNamed ("Kitchen", 2) } }, "Kitchen 2.ekkora", true },
        { "two others are there", kitchen, { { "Kitchen.ekkora", roomNamed ("Kitchen", 2) }, { "Kitchen 2.ekkora", roomNamed ("Kitchen", 3) } }, "Kitchen 3.ekkora", true },
        { "the same bytes are there", kitchen, { { "Kitchen.ekkora", kitchen } }, "Kitchen.ekkora", false },
        { "the same bytes under the second name", kitchen, { { "Kitchen.ekkora", roomNamed ("Kitchen", 2) }, { "Kitchen 2.ekkora", kitchen } }, "Kitchen 2.ekkora", false },
        { "no name", roomNamed ("", 4), {}, "Room.ekkora", true },
        { "a name of spaces", roomNamed ("   ", 5), {}, "Room.ekkora", true },
        { "a name that is no file name", roomNamed (" Dry Cleaner's: A/B? ", 6), {}, "Dry Cleaner's AB.ekkora", true },
    };

    for (const auto& each : cases)
    {
        SCOPED_TRACE (each.name);
        support.deleteRecursively();
        ASSERT_TRUE (library().createDirectory().wasOk());

        for (const auto& [fileName, bytes] : each.alreadyThere)
            ASSERT_TRUE (library().getChildFile (fileName).replaceWithData (bytes.getData(), bytes.getSize()));

        const auto before = libraryFiles();
        const auto server = startServer ({ each.room });
        const auto token = linkToken (*server);
        writeLinked (token);
        LinkService service (testSettings());
        ASSERT_TRUE (syncNow (service));

        auto expected = before;
        expected[each.expected] = each.room;
        // Compares the whole Library by name and bytes, so any overwritten or extra file would
        // show.
        EXPECT_EQ (libraryFiles(), expected) << "nothing else written, nothing changed";
        // have maps the room's id to the file name it took or matched.
        EXPECT_EQ (state().have, (std::map<juce::String, juce::String> { { idsOnThePhone (*server, token)[0], each.expected } }));
        EXPECT_EQ (libraryFiles().size(), before.size() + (each.written ? 1 : 0));
        EXPECT_EQ (service.getStatus().message, "");
    }
}

TEST_F (RoomSync, ARoomTheUserDeletedIsNotDownloadedAgain)
{
    const auto server = startServer ({ roomNamed ("Kitchen") });
    writeLinked (linkToken (*server));
    LinkService service (testSettings());
    ASSERT_TRUE (syncNow (service));
    // Deleting the file leaves its id in have, so the next sync does not download the room again.
    ASSERT_TRUE (library().getChildFile ("Kitchen.ekkora").deleteFile());

    ASSERT_TRUE (syncNow (service));
    EXPECT_EQ (requestsOf (*server, "downloadRoom").size(), 1);
    EXPECT_TRUE (libraryFiles().empty());
    EXPECT_EQ (state().have.size(), 1u);
}

TEST_F (RoomSync, ALinkThePhoneRevokedKeepsItsTokenSaysSoAndKeepsTrying)
{
    const auto server = startServer ({ roomNamed ("Kitchen") });
    const auto token = linkToken (*server);
    writeLinked (token);
    LinkService service (testSettings());
    ASSERT_TRUE (syncNow (service));
    const auto lastSync = state().lastSync;
    ASSERT_GT (lastSync, 0);

    server->revoke (token);
    // The new phone room is never downloaded, which shows a revoked link fetches nothing; the
    // download count stays at one, from the first sync.
    ASSERT_TRUE (server->addPhoneRoom (roomNamed ("Bedroom", 2)).isNotEmpty());
    ASSERT_TRUE (syncNow (service));

    const auto status = service.getStatus();
    EXPECT_TRUE (status.linked);
    // linked stays true and lastSync keeps its earlier value, so only the message tells the user
    // the phone unlinked this plugin.
    EXPECT_EQ (status.message, linktext::unlinkedByPhone);
    EXPECT_EQ (status.lastSync, lastSync);
    EXPECT_EQ (state().token, token);
    EXPECT_EQ (state().lastSync, lastSync);
    EXPECT_EQ (requestsOf (*server, "downloadRoom").size(), 1);

    ASSERT_TRUE (syncNow (service));
    // Three lists in all: the first sync, the revoked one, and this one. The service kept the
    // token and asks again each time.
    EXPECT_EQ (requestsOf (*server, "listRooms").size(), 3) << "it asks again at the next trigger";
}

TEST_F (RoomSync, OneRoomFailingLetsTheOthersComeAndIsAskedForAgain)
{
    const auto server = startServer ({ roomNamed ("Kitchen", 1), roomNamed ("Bedroom", 2) });
    const auto token = linkToken (*server);
    const auto kitchen = idOf (*server, token, "Kitchen");
    const auto bedroom = idOf (*server, token, "Bedroom");

    const struct
    {
        const char* name;
        std::function<void()> spoil;
        // Both faults hit only the kitchen's download path, so the bedroom still comes in and the
        // pass still counts as a sync.
        juce::String expected;
    } cases[] = {
        { "the download fails", [&] { server->plantFault (jsonObject ({ { "path", "/v1/rooms/" + kitchen }, { "fault", "status" }, { "status", 500 }, { "error", "Disk trouble." } })); }, linktext::roomFailed },
        { "the download is no room", [&] { server->plantFault (jsonObject ({ { "path", "/v1/rooms/" + kitchen }, { "fault", "malformed" } })); }, linktext::roomFailed },
    };

    for (const auto& each : cases)
    {
        SCOPED_TRACE (each.name);
        support.deleteRecursively();
        ASSERT_TRUE (library().createDirectory().wasOk());
        writeLinked (token);
        server->clearLoggedRequests();
        each.spoil();
        LinkService service (testSettings());
        ASSERT_TRUE (syncNow (service));

        EXPECT_EQ (service.getStatus().message, each.expected);
        EXPECT_GT (state().lastSync, 0) << "another room came in";
        // The failed room stays out of have, and that is what makes the next sync ask for it
        // again.
        EXPECT_EQ (state().have.count (kitchen), 0u);
        EXPECT_EQ (state().have.count (bedroom), 1u);

        ASSERT_TRUE (syncNow (service));
        EXPECT_EQ (service.getStatus().message, "");
        EXPECT_EQ (state().have.count (kitchen), 1u);
        // Three downloads in all: the kitchen and the bedroom in the first pass, then the kitchen
        // alone in the second.
        EXPECT_EQ (requestsOf (*server, "downloadRoom").size(), 3) << "the failed room was asked for again";
    }
}

TEST_F (RoomSync, ListElementsWithoutAnIdAreSkippedAndIdsArePutIntoThePathEscaped)
{
    const auto room = roomNamed ("Kitchen");
    ScriptedServer server ({
        { "GET", "/v1/rooms", [] (const httplib::Request&, httplib::Response& response) {
             // Of the six list elements, only two have a non-empty string id. The element without
             // an id, the empty id, the number and the string are skipped, but all six count
             // toward phoneRooms.
             ScriptedServer::replyJson (response, juce::JSON::parse (R"({"rooms": [{"name": "No id"}, {"id": ""}, 5, "text", {"id": "a/b?c d"}, {"id": ".."}]})"));
         } },
        { "GET", "/v1/rooms/.+", [room] (const httplib::Request&, httplib::Response& response) {
             response.set_content (static_cast<const char*> (room.getData()), room.getSize(), "application/octet-stream");
         } },
    });
    useServer (server.baseUrl());
    writeLinked ("token");
    LinkService service (testSettings());
    ASSERT_TRUE (syncNow (service));

    // Each id is percent-encoded as a single path segment, dots included, so "a/b?c d" and ".."
    // each stay one segment under /v1/rooms.
    const std::vector<std::string> expected { "/v1/rooms", "/v1/rooms/a%2Fb%3Fc%20d", "/v1/rooms/%2E%2E" };
    EXPECT_EQ (server.targets(), expected);
    EXPECT_EQ (state().phoneRooms, 6);
    // Both rooms have the same bytes, so the second matches the file the first one wrote, and both
    // ids map to Kitchen.ekkora.
    EXPECT_EQ (state().have, (std::map<juce::String, juce::String> { { "a/b?c d", "Kitchen.ekkora" }, { "..", "Kitchen.ekkora" } }));
}

TEST_F (RoomSync, AListThatIsNoJsonIsAFailedSyncNotAnEmptyPhone)
{
    const struct
    {
        const char* name;
        const char* body;
        juce::String expected;
        // Only a body that fails to parse counts as a failed sync and keeps the old phoneRooms of
        // 4. A parsed object without a rooms array is taken as a phone with no rooms.
        int phoneRooms;
    } cases[] = {
        { "half a JSON text", R"({"rooms": [{"id": "f00d")", linktext::libraryUnreachable, 4 },
        { "an object without rooms", R"({"count": 2})", "", 0 },
        { "rooms that are no array", R"({"rooms": "many"})", "", 0 },
    };

    for (const auto& each : cases)
    {
        SCOPED_TRACE (each.name);
        ScriptedServer server ({ { "GET", "/v1/rooms", [&] (const httplib::Request&, httplib::Response& response) {
                                      response.set_content (each.body, "application/json");
                                  } } });
        useServer (server.baseUrl());
        LinkState linked;
        linked.token = "token";
        linked.phoneRooms = 4;
        // The state is written directly, so phoneRooms starts at 4 and any change to it can be
        // seen.
        ASSERT_TRUE (writeLinkState (support.getChildFile ("link.json"), linked));
        LinkService service (testSettings());
        ASSERT_TRUE (syncNow (service));

        EXPECT_EQ (service.getStatus().message, each.expected);
        EXPECT_EQ (state().phoneRooms, each.phoneRooms);
        // lastSync is set exactly when the sync reports no message.
        EXPECT_EQ (state().lastSync > 0, each.expected.isEmpty());
    }
}

TEST_F (RoomSync, ARoomThatCannotBeWrittenSaysSoAndStaysOutOfHave)
{
    // 128 three-byte characters: a legal name, but longer than any file name may be.
    const auto tooLong = juce::String::repeatedString (juce::String (juce::CharPointer_UTF8 ("\xe2\x82\xac")), 128);
    const auto server = startServer ({ roomNamed (tooLong, 1), roomNamed ("Bedroom", 2) });
    const auto token = linkToken (*server);
    const auto bedroom = idOf (*server, token, "Bedroom");

    const struct
    {
        const char* name;
        bool libraryIsAFile;
        // bedroomComesIn is false when the Library path is a file, because then no room can be
        // written at all.
        bool bedroomComesIn;
    } cases[] = {
        { "a name too long for the file system", false, true },
        { "a Library that is a file", true, false },
    };

    for (const auto& each : cases)
    {
        SCOPED_TRACE (each.name);
        support.deleteRecursively();
        writeLinked (token);

        if (each.libraryIsAFile)
        {
            // A plain file where the Library folder should be makes every room write fail.
            ASSERT_TRUE (library().replaceWithText ("not a folder"));
        }

        server->clearLoggedRequests();
        LinkService service (testSettings());
        ASSERT_TRUE (syncNow (service));

        EXPECT_EQ (service.getStatus().message, linktext::libraryWriteFailed);
        EXPECT_EQ (state().have.size(), each.bedroomComesIn ? 1u : 0u);
        EXPECT_EQ (state().have.count (bedroom), each.bedroomComesIn ? 1u : 0u);
        EXPECT_EQ (state().lastSync > 0, each.bedroomComesIn) << "set only when a room came in";

        ASSERT_TRUE (syncNow (service));
        // With the bedroom in, the second sync asks again only for the long-named room, so there
        // are 2 + 1 = 3 downloads; with neither room written, both are asked for again, giving 2 +
        // 2 = 4.
        EXPECT_EQ (requestsOf (*server, "downloadRoom").size(), each.bedroomComesIn ? 3 : 4) << "asked for again";
    }
}

TEST_F (RoomSync, AnotherProcessSyncingMakesThisOneSkipItsPassWithoutAWord)
{
    const auto server = startServer ({ roomNamed ("Kitchen") });
    writeLinked (linkToken (*server));
    server->clearLoggedRequests();
    LinkService service (testSettings());
    ChangeCounter changes;
    service.addChangeListener (&changes);

    // A helper process takes the sync lock named in the settings for 1500 ms and prints "held"
    // once it has it.
    HelperProcess holder ({ "hold", testSettings().syncLockName, "1500" });
    ASSERT_EQ (holder.readLine(), "held");
    ASSERT_TRUE (syncNow (service));
    runMessageLoopFor (100ms);

    // While the lock is held, the pass is skipped completely: no request, no change notification,
    // no lastSync and no message.
    EXPECT_EQ (server->loggedRequests().size(), 0);
    EXPECT_EQ (changes.count, 0);
    EXPECT_EQ (service.getStatus().lastSync, 0);
    EXPECT_EQ (service.getStatus().message, "");

    // Once the holder has finished, the lock is free and the next pass runs in full.
    ASSERT_TRUE (holder.finish());
    ASSERT_TRUE (syncNow (service));
    runMessageLoopFor (100ms);
    EXPECT_EQ (requestsOf (*server, "listRooms").size(), 1);
    EXPECT_EQ (libraryFiles().size(), 1u);
    EXPECT_EQ (changes.count, 2) << "one when the pass began, one when it ended";
    service.removeChangeListener (&changes);
}

TEST_F (RoomSync, WithNoWindowOpenNothingIsListedUntilOneOpensThenTheListComesPeriodically)
{
    const auto server = startServer ({ roomNamed ("Kitchen") });
    writeLinked (linkToken (*server));
    auto settings = testSettings();
    // A short period, so several periodic lists fit into the two-second wait below.
    settings.periodicSyncMs = 400;
    server->clearLoggedRequests();
    LinkService service (settings);

    runMessageLoopFor (1200ms);
    // With openViews at zero, no list is requested at all, even though the period has passed three
    // times.
    EXPECT_EQ (server->loggedRequests().size(), 0);

    // What an editor does when it opens.
    service.openViews = 1;
    service.syncRequested = true;
    // notify wakes the service, so the requested sync starts at once instead of waiting for the
    // period.
    service.notify();
    ASSERT_TRUE (runMessageLoopUntil ([&] { return requestsOf (*server, "listRooms").size() == 1; }, 500ms)) << "at once";
    runMessageLoopFor (2000ms);
    const auto listed = requestsOf (*server, "listRooms").size();
    // In 2000 ms with a 400 ms period about five lists are expected; the bounds leave room for
    // scheduling delays.
    EXPECT_GE (listed, 2);
    EXPECT_LE (listed, 7);

    service.openViews = 0;
    // With openViews back at zero, settle lets any pass already under way finish before the count
    // is taken.
    ASSERT_TRUE (settle (service));
    const auto afterClosing = requestsOf (*server, "listRooms").size();
    runMessageLoopFor (1200ms);
    EXPECT_EQ (requestsOf (*server, "listRooms").size(), afterClosing);
}
