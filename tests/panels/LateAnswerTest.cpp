// Answers that come back after the panel that asked was closed or destroyed change nothing, and a
// code that arrives after its panel closed is not left to link the installation.
//
// A destroyed panel's memory is taken at once by a new panel of the same kind that asks the same
// question, so an answer that wrongly went to the old panel's address would show in the new one.

#include "PanelTesting.h"

#include <new>

namespace
{
using LateAnswers = PanelTest;

const std::initializer_list<CommunityRoom> community = {
    { "kitchen", "marta", "Lisbon", 3, sharedMinutesAgo (30) },
    { "wine-bar", "marco", "Porto", 12, sharedMinutesAgo (10) },
};

// Room for one panel that can be destroyed and made again at the same address.
template <typename Panel>
class PanelSlot
{
public:
    explicit PanelSlot (LinkService& service) { make (service); }
    ~PanelSlot() { destroy(); }

    Panel& make (LinkService& service)
    {
        destroy();
        panel = new (storage) Panel (service);
        return *panel;
    }

    void destroy()
    {
        if (panel != nullptr)
            panel->~Panel();

        panel = nullptr;
    }

    Panel* operator->() const { return panel; }
    Panel& operator*() const { return *panel; }

private:
    alignas (Panel) unsigned char storage[sizeof (Panel)];
    Panel* panel = nullptr;
};
} // namespace

TEST_F (LateAnswers, ACodeForADestroyedLinkPanelNeverReachesTheNextOne)
{
    const auto server = startServer();
    LinkService service (testSettings());
    auto slot = std::make_unique<PanelSlot<LinkPanel>> (service);

    // The first panel's question waits behind a held service thread; the second one's waits longer.
    holdServiceThread (service, 300ms);
    open (**slot);
    const auto firstAlive = (*slot)->alive;
    slot->destroy();
    EXPECT_FALSE (*firstAlive);

    holdServiceThread (service, 700ms);
    auto& second = slot->make (service);
    open (second);

    ASSERT_TRUE (waitUntil ([&] { return second.pluginCode.isNotEmpty(); }));
    EXPECT_EQ (requestsOf (*server, "makeCode").size(), 2) << "the code shown is the second panel's own";
}

TEST_F (LateAnswers, AFeedForADestroyedCommunityPanelNeverReachesTheNextOne)
{
    const auto server = startServer ({}, community);
    LinkService service (testSettings());
    auto slot = std::make_unique<PanelSlot<CommunityPanel>> (service);

    holdServiceThread (service, 300ms);
    open (**slot);
    const auto firstAlive = (*slot)->alive;
    slot->destroy();
    EXPECT_FALSE (*firstAlive);

    holdServiceThread (service, 700ms);
    auto& second = slot->make (service);
    second.searchBox.setText ("wine", false);
    open (second);

    ASSERT_TRUE (waitUntil ([&] { return ! second.loading; }));
    EXPECT_EQ (requestsOf (*server, "feed").size(), 2) << "the rows shown are the second panel's own";
    ASSERT_EQ (second.getNumRows(), 1);
    EXPECT_EQ (second.rooms[0]["name"].toString(), "Wine Bar");
}

TEST_F (LateAnswers, ACodeThatArrivesAfterTheLinkPanelClosedIsCancelledNotShown)
{
    const auto server = startServer();
    LinkService service (testSettings());
    LinkPanel panel (service);
    holdServiceThread (service, 300ms);
    open (panel);
    panel.setVisible (false);

    ASSERT_TRUE (waitUntil ([&] { return requestsOf (*server, "makeCode").size() == 1; }));
    ASSERT_TRUE (settle (service));
    runMessageLoopFor (100ms);

    EXPECT_TRUE (panel.pluginCode.isEmpty());
    EXPECT_FALSE (panel.qr.isValid());
    // Nobody polls the code, so a phone that somehow took it would link nothing.
    runMessageLoopFor (600ms);
    EXPECT_EQ (requestsOf (*server, "pollCode").size(), 0);
}

TEST_F (LateAnswers, AClaimAnsweredAfterTheLinkPanelClosedLeavesItsTextsAlone)
{
    const auto server = startServer();
    LinkService service (testSettings());
    LinkPanel panel (service);
    open (panel);
    ASSERT_TRUE (waitUntil ([&] { return panel.pluginCode.isNotEmpty(); }));

    holdServiceThread (service, 300ms);
    panel.codeEditor.setText (server->showPhoneCode(), false);
    panel.link();
    EXPECT_TRUE (panel.busy);
    panel.setVisible (false);
    EXPECT_FALSE (panel.busy) << "a closed panel claims nothing";

    ASSERT_TRUE (waitUntil ([&] { return service.getStatus().linked; }));
    ASSERT_TRUE (settle (service));
    runMessageLoopFor (100ms);

    EXPECT_TRUE (panel.status.isEmpty());
    EXPECT_TRUE (panel.linked) << "the link itself happened, and the panel follows the service";
}

TEST_F (LateAnswers, AFeedThatArrivesAfterTheCommunityPanelClosedIsDropped)
{
    const auto server = startServer ({}, community);
    LinkService service (testSettings());
    CommunityPanel panel (service);
    holdServiceThread (service, 300ms);
    open (panel);
    panel.setVisible (false);

    ASSERT_TRUE (waitUntil ([&] { return requestsOf (*server, "feed").size() == 1; }));
    ASSERT_TRUE (settle (service));
    runMessageLoopFor (100ms);

    EXPECT_EQ (panel.getNumRows(), 0);
    EXPECT_FALSE (panel.loading);
    EXPECT_TRUE (panel.message.isEmpty());
}

TEST_F (LateAnswers, AnAddAnsweredAfterTheCommunityPanelClosedSaysNothingButIsRemembered)
{
    const auto server = startServer ({}, community);
    writeLinked (linkToken (*server));
    LinkService service (testSettings());
    CommunityPanel panel (service);
    open (panel);
    ASSERT_TRUE (waitUntil ([&] { return ! panel.loading && panel.getNumRows() == 2; }));
    const auto id = panel.rooms[0]["id"].toString();

    holdServiceThread (service, 300ms);
    panel.listBoxItemClicked (0, mouseEventAt (panel.roomList, { panel.roomList.getWidth() - 20, 20 }));
    panel.setVisible (false);

    ASSERT_TRUE (waitUntil ([&] { return requestsOf (*server, "importRoom").size() == 1; }));
    ASSERT_TRUE (settle (service));
    runMessageLoopFor (100ms);

    EXPECT_TRUE (panel.message.isEmpty());
    // The room is in the library all the same: opening again shows it added and will not add it twice.
    EXPECT_EQ (panel.added, juce::StringArray (id));
}
