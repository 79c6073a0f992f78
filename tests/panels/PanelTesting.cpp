#include "PanelTesting.h"

#include "link/LinkStateFile.h"

#include <cstdlib>
#include <thread>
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

juce::File starterFile (const juce::String& stem)
{
    return juce::File (EKKORA_SOURCE_DIR).getChildFile ("Resources/starters").getChildFile (stem + ".ekkora");
}

juce::File folderOfStarters (const juce::File& folder, std::initializer_list<const char*> stems)
{
    EXPECT_TRUE (folder.createDirectory().wasOk());

    for (const auto* stem : stems)
        EXPECT_TRUE (starterFile (stem).copyFileTo (folder.getChildFile (juce::String (stem) + ".ekkora"))) << stem;

    return folder;
}

// Each room with the sidecar that gives it a sharer, a city, likes and a time of sharing.
juce::File folderOfCommunity (const juce::File& folder, std::initializer_list<CommunityRoom> rooms)
{
    EXPECT_TRUE (folder.createDirectory().wasOk());

    for (const auto& room : rooms)
    {
        EXPECT_TRUE (starterFile (room.starter).copyFileTo (folder.getChildFile (juce::String (room.starter) + ".ekkora")));
        const auto sidecar = jsonObject ({ { "creator", room.creator }, { "city", room.city }, { "likes", room.likes },
                                           { "shared", room.sharedMs } });
        EXPECT_TRUE (folder.getChildFile (juce::String (room.starter) + ".json").replaceWithText (juce::JSON::toString (sidecar)));
    }

    return folder;
}
} // namespace

PanelTest::PanelTest()
{
    previousSupport = environment ("EKKORA_SUPPORT_DIR");
    previousUrl = environment ("EKKORA_LINK_URL");
    setenv ("EKKORA_SUPPORT_DIR", support.getFullPathName().toRawUTF8(), 1);
    // Nothing listens on the discard port: a test that starts no server reaches nobody.
    setenv ("EKKORA_LINK_URL", "http://127.0.0.1:9", 1);
}

PanelTest::~PanelTest()
{
    restore ("EKKORA_SUPPORT_DIR", previousSupport);
    restore ("EKKORA_LINK_URL", previousUrl);
    root.deleteRecursively();
}

LinkService::Settings PanelTest::testSettings()
{
    LinkService::Settings settings;
    settings.requestDeadlineMs = testDeadlineMs;
    settings.pollIntervalMs = 150;
    settings.syncLockName = "EkkoraLinkSyncPanels" + juce::String (getpid());
    return settings;
}

std::unique_ptr<LinkServerProcess> PanelTest::startServer (std::initializer_list<const char*> phoneStarters,
                                                           std::initializer_list<CommunityRoom> community,
                                                           const juce::StringArray& extraArguments)
{
    auto setup = LinkServerProcess::Setup()
                     .withPhoneRooms (folderOfStarters (root.getNonexistentChildFile ("phone", {}), phoneStarters))
                     .withArguments (extraArguments);

    if (community.size() > 0)
        setup.withCommunity (folderOfCommunity (root.getNonexistentChildFile ("community", {}), community));

    auto server = std::make_unique<LinkServerProcess> (setup);
    setenv ("EKKORA_LINK_URL", server->baseUrl().toRawUTF8(), 1);
    return server;
}

juce::String PanelTest::linkToken (const LinkServerProcess& server)
{
    const auto code = server.showPhoneCode();
    return server.post ("/v1/codes/" + code + "/claim").json["token"].toString();
}

void PanelTest::writeLinked (const juce::String& token) const
{
    LinkState linked;
    linked.token = token;
    ASSERT_TRUE (support.createDirectory().wasOk());
    ASSERT_TRUE (writeLinkState (support.getChildFile ("link.json"), linked));
}

std::map<juce::String, juce::MemoryBlock> PanelTest::libraryFiles() const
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

juce::Array<juce::var> PanelTest::requestsOf (const LinkServerProcess& server, const juce::String& kind)
{
    juce::Array<juce::var> found;

    for (const auto& request : server.loggedRequests())
        if (request["kind"].toString() == kind)
            found.add (request);

    return found;
}

bool PanelTest::settle (LinkService& service, std::chrono::milliseconds limit)
{
    // A job runs at the start of a pass; the job it posts runs at the start of the next one, so by
    // then the pass in between, with its poll and sync, is over.
    auto settled = std::make_shared<std::atomic<bool>> (false);
    service.post ([&service, settled] { service.post ([settled] { *settled = true; }); });
    return runMessageLoopUntil ([settled] { return settled->load(); }, limit);
}

void PanelTest::holdServiceThread (LinkService& service, std::chrono::milliseconds duration)
{
    service.post ([duration] { std::this_thread::sleep_for (duration); });
}

void PanelTest::open (juce::Component& panel)
{
    panel.setBounds (0, 0, 960, 600);
    panel.setVisible (true);
}

juce::int64 sharedMinutesAgo (int minutes)
{
    return 1767225600000LL - (juce::int64) minutes * 60000; // 2026-01-01
}

juce::MouseEvent mouseEventAt (juce::Component& component, juce::Point<int> position)
{
    const auto now = juce::Time::getCurrentTime();
    const auto at = position.toFloat();
    return juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), at, {},
                             juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation,
                             juce::MouseInputSource::defaultRotation, juce::MouseInputSource::defaultTiltX,
                             juce::MouseInputSource::defaultTiltY, &component, &component, now, at, now, 1, false);
}

void typeInto (juce::TextEditor& editor, const juce::String& text)
{
    for (auto character : text)
        editor.insertTextAtCaret (juce::String::charToString (character));
}
