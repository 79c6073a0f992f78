/*
 * Helpers for the panel suites. Folders of starter rooms are copied from the source tree, with
 * JSON sidecars for community rooms, placed under the test's root folder and handed to a link
 * server process, and the service is then pointed at that server. Other helpers stall the
 * service's thread, open a panel at window size, build a synthetic mouse event and type text one
 * character at a time. A server must be started before a panel can reach one; until then the
 * service keeps whatever address the fixture gave it.
 */
#include "PanelTesting.h"

#include "link/LinkStateFile.h"

#include <cstdlib>
#include <thread>
#include <unistd.h>

namespace
{
// Starter files are read from the source tree named by EKKORA_SOURCE_DIR, as
// Resources/starters/<stem>.ekkora.
juce::File starterFile (const juce::String& stem)
{
    return juce::File (EKKORA_SOURCE_DIR).getChildFile ("Resources/starters").getChildFile (stem + ".ekkora");
}

juce::File folderOfStarters (const juce::File& folder, std::initializer_list<const char*> stems)
{
    // EXPECT rather than ASSERT: a failed copy is recorded, but the folder is still returned and
    // the server starts with whatever did get copied.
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
        // The sidecar sits beside the room file under the same stem with a .json extension,
        // holding the keys creator, city, likes and shared.
        const auto sidecar = jsonObject ({ { "creator", room.creator }, { "city", room.city }, { "likes", room.likes },
                                           { "shared", room.sharedMs } });
        EXPECT_TRUE (folder.getChildFile (juce::String (room.starter) + ".json").replaceWithText (juce::JSON::toString (sidecar)));
    }

    return folder;
}
} // namespace

std::unique_ptr<LinkServerProcess> PanelTest::startServer (std::initializer_list<const char*> phoneStarters,
                                                           std::initializer_list<CommunityRoom> community,
                                                           const juce::StringArray& extraArguments)
{
    // getNonexistentChildFile picks a name not yet used, so a second server in the same test gets
    // folders of its own.
    auto setup = LinkServerProcess::Setup()
                     .withPhoneRooms (folderOfStarters (root.getNonexistentChildFile ("phone", {}), phoneStarters))
                     .withArguments (extraArguments);

    // Without community rooms, no community folder is given to the server at all.
    if (community.size() > 0)
        setup.withCommunity (folderOfCommunity (root.getNonexistentChildFile ("community", {}), community));

    auto server = std::make_unique<LinkServerProcess> (setup);
    // The service's settings now point at this server, and the returned pointer owns the process.
    useServer (*server);
    return server;
}

void PanelTest::holdServiceThread (LinkService& service, std::chrono::milliseconds duration)
{
    // The sleep runs as a task on the service's thread, so any request posted after it waits until
    // the sleep ends.
    service.post ([duration] { std::this_thread::sleep_for (duration); });
}

void PanelTest::open (juce::Component& panel)
{
    panel.setBounds (0, 0, 960, 600);
    panel.setVisible (true);
}

juce::int64 sharedMinutesAgo (int minutes)
{
    // The cast comes before the multiplication, so large offsets do not overflow int: 40000
    // minutes is 2,400,000,000 ms, which is beyond a 32-bit int.
    return 1767225600000LL - (juce::int64) minutes * 60000; // 2026-01-01
}

juce::MouseEvent mouseEventAt (juce::Component& component, juce::Point<int> position)
{
    const auto now = juce::Time::getCurrentTime();
    const auto at = position.toFloat();
    // The event time and the mouse-down time are the same instant, and the mouse-down position
    // equals the position. The event has one click, no modifiers and no drag, and the component is
    // both the event component and the originator.
    return juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), at, {},
                             juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation,
                             juce::MouseInputSource::defaultRotation, juce::MouseInputSource::defaultTiltX,
                             juce::MouseInputSource::defaultTiltY, &component, &component, now, at, now, 1, false);
}

void typeInto (juce::TextEditor& editor, const juce::String& text)
{
    // Each character is inserted on its own, as separate key presses would arrive.
    for (auto character : text)
        editor.insertTextAtCaret (juce::String::charToString (character));
}
