// Two installations on one machine, linked to one account, sharing one support folder and syncing
// at the same time: the inter-process lock lets one of them sync at a time, and each starts from
// the rooms the other recorded.

#include "LinkServiceTesting.h"

#include "rooms/EkkoraData.h"
#include "rooms/RoomFile.h"

namespace
{
using TwoProcesses = LinkServiceTest;
} // namespace

TEST_F (TwoProcesses, SyncingOneAccountAtOnceDownloadsEachRoomOnceAndLeavesOneConsistentState)
{
    const auto server = startServer ({ roomNamed ("Kitchen", 1), roomNamed ("Kitchen", 2), roomNamed ("Bedroom", 3),
                                       roomNamed ("Hall", 4), roomNamed ("Stairs", 5), roomNamed ("", 6) });
    const auto token = linkToken (*server);
    writeLinked (token);
    server->clearLoggedRequests();

    // The first download is slow, so whichever process comes first holds the lock for a while
    // and the other one keeps trying meanwhile.
    server->plantFault (jsonObject ({ { "request", "downloadRoom" }, { "fault", "trickle" }, { "bytesPerSecond", 70000 } }));

    HelperProcess other ({ "sync", testSettings().syncLockName, "6" });
    auto settings = testSettings();
    settings.requestDeadlineMs = LinkService::Settings().requestDeadlineMs; // the slow download must come through
    LinkService service (settings);
    const auto done = [&] {
        const auto status = service.getStatus();
        return status.lastSync > 0 && ! status.syncing && state().have.size() == 6;
    };

    // Both ask again and again, as the sync-now button or the periodic sync would.
    const auto giveUp = juce::Time::getMillisecondCounter() + 20000;
    bool synced = done();

    while (! synced && juce::Time::getMillisecondCounter() < giveUp)
    {
        service.syncRequested = true;
        service.notify();
        runMessageLoopFor (50ms);
        synced = done();
    }

    // A pass asked for in the last round may be under way by now; the state that ended the wait is what counts.
    ASSERT_TRUE (synced);
    EXPECT_EQ (other.readLine(), "synced");
    ASSERT_TRUE (other.finish());
    ASSERT_TRUE (settle (service)) << "this process's last pass is over too";

    // Each room was downloaded once, by one of the two.
    std::map<juce::String, int> downloads;

    for (const auto& request : requestsOf (*server, "downloadRoom"))
        ++downloads[request["path"].toString()];

    EXPECT_EQ (downloads.size(), 6u);

    for (const auto& [path, count] : downloads)
        EXPECT_EQ (count, 1) << path;

    EXPECT_GE (requestsOf (*server, "listRooms").size(), 2) << "both processes made a pass";

    // The Library holds each room once, under the names the rule gives, and link.json agrees.
    const std::set<juce::String> expectedNames { "Kitchen.ekkora", "Kitchen 2.ekkora", "Bedroom.ekkora",
                                                 "Hall.ekkora", "Stairs.ekkora", "Room.ekkora" };
    std::set<juce::String> names;

    for (const auto& [path, bytes] : libraryFiles())
    {
        EkkoraData room;
        juce::String error;
        EXPECT_TRUE (parseEkkora (bytes, room, error)) << path;
        names.insert (path);
    }

    EXPECT_EQ (names, expectedNames);
    const auto recorded = state();
    EXPECT_EQ (recorded.token, token);
    EXPECT_EQ (recorded.phoneRooms, 6);
    std::set<juce::String> recordedNames;

    for (const auto& [id, fileName] : recorded.have)
        recordedNames.insert (fileName);

    EXPECT_EQ (recordedNames, expectedNames);
    EXPECT_FALSE (support.getChildFile ("link.json.tmp").exists());
}

TEST_F (TwoProcesses, SavingTheStateFromBothAtOnceNeverLeavesAHalfOrMissingFile)
{
    ASSERT_TRUE (support.createDirectory().wasOk());
    const auto file = support.getChildFile ("link.json");
    ASSERT_TRUE (file.replaceWithText (R"({"server": "https://rooms.example.org"})"));
    useServer ("http://127.0.0.1:9"); // nothing is sent
    LinkService service (testSettings());

    HelperProcess other ({ "save", testSettings().syncLockName, "1500" });
    int reads = 0, whole = 0;

    for (int i = 0; other.isRunning() || i < 10; ++i)
    {
        service.setToken (i % 2 == 0 ? "this-process-token-" + juce::String (i) : juce::String());
        const auto json = juce::JSON::parse (file.loadFileAsString());
        ++reads;

        if (json.isObject() && json["server"].toString() == "https://rooms.example.org" && json.hasProperty ("have"))
            ++whole;
    }

    EXPECT_EQ (other.readLine(), "saved");
    EXPECT_TRUE (other.finish());
    EXPECT_GT (reads, 10);
    EXPECT_EQ (whole, reads) << "every read found the whole file, with the hand-set server";
    EXPECT_FALSE (support.getChildFile ("link.json.tmp").exists());
}
