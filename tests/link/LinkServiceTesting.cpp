/*
 * Builds what the link tests share: room files written into folders for a test server, a helper
 * process running the sync client, a sync requested and waited out, and synthetic rooms.
 * startServer always writes the phone's folder, adds a community folder only when community rooms
 * are given, and then points the tests at the new server.
 */
#include "LinkServiceTesting.h"

#include "rooms/RoomBytes.h"

#include <cmath>
#include <cstdlib>
#include <unistd.h>

namespace
{
// The files are named room0.ekkora, room1.ekkora and so on. A failed write is reported as a test
// failure, but the folder is still returned.
juce::File folderOfRooms (const juce::File& folder, const std::vector<juce::MemoryBlock>& rooms)
{
    EXPECT_TRUE (folder.createDirectory().wasOk());

    for (size_t i = 0; i < rooms.size(); ++i)
        EXPECT_TRUE (folder.getChildFile ("room" + juce::String ((int) i) + ".ekkora").replaceWithData (rooms[i].getData(), rooms[i].getSize()));

    return folder;
}
} // namespace

HelperProcess::HelperProcess (const juce::StringArray& arguments)
{
    auto command = arguments;
    // The sync client's program path, EKKORA_LINK_SYNC_CLIENT, is placed before the arguments, and
    // only its standard output is captured.
    command.insert (0, EKKORA_LINK_SYNC_CLIENT);
    EXPECT_TRUE (process.start (command, juce::ChildProcess::wantStdOut));
}

HelperProcess::~HelperProcess()
{
    // A helper still running when it is destroyed is killed, so a failed test does not leave it
    // behind.
    if (process.isRunning())
        process.kill();
}

juce::String HelperProcess::readLine()
{
    std::string line;
    char next = 0;

    // Reads one byte at a time until a newline or until no byte comes; the newline is dropped, but
    // a carriage return before it would be kept.
    while (process.readProcessOutput (&next, 1) == 1 && next != '\n')
        line += next;

    return juce::String (line);
}

bool HelperProcess::finish (int limitMs)
{
    // False both on timeout and on a nonzero exit code.
    return process.waitForProcessToFinish (limitMs) && process.getExitCode() == 0;
}

std::unique_ptr<LinkServerProcess> LinkServiceTest::startServer (const std::vector<juce::MemoryBlock>& phoneRooms,
                                                                 const std::vector<juce::MemoryBlock>& community)
{
    // getNonexistentChildFile picks a fresh name, so two servers in one test get separate folders.
    auto setup = LinkServerProcess::Setup().withPhoneRooms (folderOfRooms (root.getNonexistentChildFile ("phone", {}), phoneRooms));

    if (! community.empty())
        setup.withCommunity (folderOfRooms (root.getNonexistentChildFile ("community", {}), community));

    auto server = std::make_unique<LinkServerProcess> (setup);
    useServer (*server);
    return server;
}

bool LinkServiceTest::syncNow (LinkService& service, std::chrono::milliseconds limit)
{
    service.syncRequested = true;
    service.notify();
    return settle (service, limit);
}

juce::MemoryBlock LinkServiceTest::roomNamed (const juce::String& name, int seed)
{
    std::vector<float> samples (32000);
    juce::Random random (seed);

    // The envelope is 10^(-3i/16000): full scale at i = 0, 10^-3 at i = 16000, and 10^-6 at the
    // last sample; the seed makes the noise distinct.
    for (size_t i = 0; i < samples.size(); ++i)
        samples[i] = (random.nextFloat() * 2.0f - 1.0f) * std::pow (10.0f, -3.0f * (float) i / 16000.0f);

    // The metadata is written on one line and carries the given name.
    const auto json = juce::JSON::toString (jsonObject ({ { "format", "ekkora" }, { "version", 1 }, { "name", name },
                                                          { "creator", "tester" }, { "type", "reverb" } }),
                                            true);
    return roombytes::block (roombytes::canonicalRoom (json.toStdString(), samples));
}

juce::MemoryBlock LinkServiceTest::starterBytes (const juce::String& fileStem)
{
    juce::MemoryBlock bytes;
    // Loads a starter room from Resources/starters under EKKORA_SOURCE_DIR; a missing file fails
    // the test and leaves the block empty.
    EXPECT_TRUE (juce::File (EKKORA_SOURCE_DIR).getChildFile ("Resources/starters").getChildFile (fileStem + ".ekkora").loadFileAsData (bytes));
    return bytes;
}
