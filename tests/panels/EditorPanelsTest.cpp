// The window's two header buttons open their panels over the whole window, one at a time; the
// panels' own ways out close them; answers that come after a panel closed, or after the window went,
// change nothing.

#include "PanelTesting.h"
#include "PluginEditor.h"
#include "PluginProcessor.h"
#include "rooms/SupportFolder.h"

namespace
{
const std::initializer_list<CommunityRoom> community = {
    { "kitchen", "marta", "Lisbon", 3, sharedMinutesAgo (30) },
    { "wine-bar", "marco", "Porto", 12, sharedMinutesAgo (10) },
};

class EditorPanels : public PanelTest
{
protected:
    EkkoraEditor& openEditor()
    {
        // An existing starter folder keeps the processor from installing the starters here.
        ekkoraStarterSpacesFolder().createDirectory();
        editor.reset();
        processor = std::make_unique<EkkoraProcessor>();
        editor = std::make_unique<EkkoraEditor> (*processor);
        return *editor;
    }

    void TearDown() override
    {
        editor.reset();
        processor.reset();
    }

    // Which of the two panels show, in the order link, community.
    std::pair<bool, bool> shown() const { return { editor->linkPanel.isVisible(), editor->communityPanel.isVisible() }; }

    bool coversTheWindow (juce::Component& panel) const
    {
        const auto& children = editor->getChildren();
        const auto index = children.indexOf (&panel);

        // Above every control; only the always-on-top focus ring may lie above it.
        for (int i = index + 1; i < children.size(); ++i)
            if (! children[i]->isAlwaysOnTop())
                return false;

        return panel.getBounds() == editor->getLocalBounds();
    }

    std::unique_ptr<EkkoraProcessor> processor;
    std::unique_ptr<EkkoraEditor> editor;
};

using Shown = std::pair<bool, bool>;

TEST_F (EditorPanels, EachButtonOpensItsPanelOverTheWholeWindowOneAtATime)
{
    const auto server = startServer ({}, community);
    auto& e = openEditor();
    EXPECT_EQ (shown(), Shown (false, false));

    e.linkButton.onClick();
    EXPECT_EQ (shown(), Shown (true, false));
    EXPECT_TRUE (coversTheWindow (e.linkPanel));

    e.communityButton.onClick();
    EXPECT_EQ (shown(), Shown (false, true));
    EXPECT_TRUE (coversTheWindow (e.communityPanel));

    // The community panel's way to linking leaves it for the link panel.
    e.communityPanel.onLinkPhone();
    EXPECT_EQ (shown(), Shown (true, false));
    EXPECT_TRUE (coversTheWindow (e.linkPanel));

    e.linkPanel.onClose();
    EXPECT_EQ (shown(), Shown (false, false));

    e.communityButton.onClick();
    e.communityPanel.onClose();
    EXPECT_EQ (shown(), Shown (false, false));
}

TEST_F (EditorPanels, KeysStayInTheOpenPanelAndEscapeClosesItEvenFromItsTextFields)
{
    const auto server = startServer ({}, community);
    auto& e = openEditor();

    for (auto* panel : std::initializer_list<juce::Component*> { &e.linkPanel, &e.communityPanel })
    {
        EXPECT_TRUE (panel->isKeyboardFocusContainer());

        // Tab from a control of the open panel reaches only the panel's own controls.
        auto traverser = panel->createKeyboardFocusTraverser();
        for (auto* control : traverser->getAllComponents (panel))
            EXPECT_TRUE (panel->isParentOf (control));
    }

    // The text fields keep Escape for themselves; they close their panel too.
    e.linkButton.onClick();
    ASSERT_TRUE (e.linkPanel.codeEditor.onEscapeKey != nullptr);
    e.linkPanel.codeEditor.onEscapeKey();
    EXPECT_EQ (shown(), Shown (false, false));

    e.communityButton.onClick();
    e.communityPanel.searchBox.onEscapeKey();
    EXPECT_EQ (shown(), Shown (false, false));
}

TEST_F (EditorPanels, AnswersAfterAPanelClosedOrItsWindowWentChangeNothing)
{
    const auto server = startServer ({}, community);
    // The service outlives the windows, as it does while another window of the program is open.
    juce::SharedResourcePointer<LinkService> service;

    // Closed before the feed and the code arrive: both stay closed and empty.
    {
        auto& e = openEditor();
        e.communityButton.onClick();
        e.communityPanel.onClose();
        e.linkButton.onClick();
        e.linkPanel.onClose();
        ASSERT_TRUE (settle (*service));
        runMessageLoopFor (200ms);
        EXPECT_EQ (shown(), Shown (false, false));
        EXPECT_TRUE (e.communityPanel.rooms.isEmpty());
        EXPECT_TRUE (e.linkPanel.pluginCode.isEmpty());
    }

    // Each window goes while its panel's question is on its way; a new window opens in its place.
    openEditor().communityButton.onClick();
    openEditor().linkButton.onClick();
    auto& last = openEditor();
    ASSERT_TRUE (settle (*service));
    runMessageLoopFor (200ms);

    EXPECT_EQ (requestsOf (*server, "feed").size(), 2);
    EXPECT_EQ (shown(), Shown (false, false));
    EXPECT_TRUE (last.communityPanel.rooms.isEmpty());
    EXPECT_TRUE (last.linkPanel.pluginCode.isEmpty());
}
} // namespace
