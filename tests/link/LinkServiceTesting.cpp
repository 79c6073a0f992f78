#include "LinkServiceTesting.h"

#include "rooms/RoomBytes.h"

#include <cmath>
#include <cstdlib>
#include <unistd.h>

namespace
{
juce::String environment (const char* name)
{
    const auto* value = std::getenv (name);
    return value != nullptr ? juce::String (value) : juce::String();
}

void restore (const char* name, const juce::String& value)
{
    if (value.isEmpty())
        unsetenv (name);
    else
        setenv (name, value.toRawUTF8(), 1);
}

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
    command.insert (0, EKKORA_LINK_SYNC_CLIENT);
    EXPECT_TRUE (process.start (command, juce::ChildProcess::wantStdOut));
}

HelperProcess::~HelperProcess()
{
    if (process.isRunning())
        process.kill();
}

juce::String HelperProcess::readLine()
{
    std::string line;
    char next = 0;

    while (process.readProcessOutput (&next, 1) == 1 && next != '\n')
        line += next;

    return juce::String (line);
}

bool HelperProcess::finish (int limitMs)
{
    return process.waitForProcessToFinish (limitMs) && process.getExitCode() == 0;
}

LinkServiceTest::LinkServiceTest()
    : previousSupport (environment ("EKKORA_SUPPORT_DIR")), previousUrl (environment ("EKKORA_LINK_URL"))
{
    setenv ("EKKORA_SUPPORT_DIR", support.getFullPathName().toRawUTF8(), 1);
}

LinkServiceTest::~LinkServiceTest()
{
    // JUCE keeps an inter-process lock's file in /var/tmp (/tmp without it) and never removes it;
    // each test program's lock of its own would otherwise stay there for good.
    for (const auto* folder : { "/var/tmp", "/tmp" })
        juce::File (folder).getChildFile (testSettings().syncLockName).deleteFile();

    restore ("EKKORA_SUPPORT_DIR", previousSupport);
    restore ("EKKORA_LINK_URL", previousUrl);
    root.deleteRecursively();
}

LinkService::Settings LinkServiceTest::testSettings()
{
    LinkService::Settings settings;
    settings.requestDeadlineMs = testDeadlineMs;
    settings.pollIntervalMs = 150;
    settings.syncLockName = "EkkoraLinkSyncTest" + juce::String (getpid());
    return settings;
}

std::unique_ptr<LinkServerProcess> LinkServiceTest::startServer (const std::vector<juce::MemoryBlock>& phoneRooms,
                                                                 const std::vector<juce::MemoryBlock>& community)
{
    auto setup = LinkServerProcess::Setup().withPhoneRooms (folderOfRooms (root.getNonexistentChildFile ("phone", {}), phoneRooms));

    if (! community.empty())
        setup.withCommunity (folderOfRooms (root.getNonexistentChildFile ("community", {}), community));

    auto server = std::make_unique<LinkServerProcess> (setup);
    useServer (*server);
    return server;
}

void LinkServiceTest::useServer (const juce::String& address)
{
    setenv ("EKKORA_LINK_URL", address.toRawUTF8(), 1);
}

juce::String LinkServiceTest::linkToken (const LinkServerProcess& server)
{
    const auto code = server.showPhoneCode();
    return server.post ("/v1/codes/" + code + "/claim").json["token"].toString();
}

void LinkServiceTest::writeLinked (const juce::String& token, const std::map<juce::String, juce::String>& have) const
{
    LinkState linked;
    linked.token = token;
    linked.have = have;
    ASSERT_TRUE (writeLinkState (support.getChildFile ("link.json"), linked));
}

std::map<juce::String, juce::MemoryBlock> LinkServiceTest::libraryFiles() const
{
    std::map<juce::String, juce::MemoryBlock> files;

    for (const auto& file : library().findChildFiles (juce::File::findFiles, true, "*"))
    {
        juce::MemoryBlock bytes;
        file.loadFileAsData (bytes);
        files[file.getRelativePathFrom (library())] = bytes;
    }

    return files;
}

bool LinkServiceTest::settle (LinkService& service, std::chrono::milliseconds limit)
{
    // A job runs at the start of a pass; the job it posts runs at the start of the next one, so
    // by then the pass in between, with its poll and sync, is over.
    auto settled = std::make_shared<std::atomic<bool>> (false);
    service.post ([&service, settled] { service.post ([settled] { *settled = true; }); });
    return runMessageLoopUntil ([settled] { return settled->load(); }, limit);
}

bool LinkServiceTest::syncNow (LinkService& service, std::chrono::milliseconds limit)
{
    service.syncRequested = true;
    service.notify();
    return settle (service, limit);
}

juce::Array<juce::var> LinkServiceTest::requestsOf (const LinkServerProcess& server, const juce::String& kind)
{
    juce::Array<juce::var> found;

    for (const auto& request : server.loggedRequests())
        if (request["kind"].toString() == kind)
            found.add (request);

    return found;
}

juce::MemoryBlock LinkServiceTest::roomNamed (const juce::String& name, int seed)
{
    std::vector<float> samples (32000);
    juce::Random random (seed);

    for (size_t i = 0; i < samples.size(); ++i)
        samples[i] = (random.nextFloat() * 2.0f - 1.0f) * std::pow (10.0f, -3.0f * (float) i / 16000.0f);

    const auto json = juce::JSON::toString (jsonObject ({ { "format", "ekkora" }, { "version", 1 }, { "name", name },
                                                          { "creator", "tester" }, { "type", "reverb" } }),
                                            true);
    return roombytes::block (roombytes::canonicalRoom (json.toStdString(), samples));
}

juce::MemoryBlock LinkServiceTest::starterBytes (const juce::String& fileStem)
{
    juce::MemoryBlock bytes;
    EXPECT_TRUE (juce::File (EKKORA_SOURCE_DIR).getChildFile ("Resources/starters").getChildFile (fileStem + ".ekkora").loadFileAsData (bytes));
    return bytes;
}
