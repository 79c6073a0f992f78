// Where the panels put their controls, which are shown in which state, and which clicks close them.

#include "PanelSnapshot.h"
#include "PanelTesting.h"

namespace
{
using PanelLayout = PanelTest;

using Bounds = juce::Rectangle<int>;

// Builds a status in which only linked is set; every other field keeps what default construction
// gives, so each layout case turns on this flag alone.
LinkService::Status statusLinked (bool linked)
{
    LinkService::Status status;
    status.linked = linked;
    return status;
}
} // namespace

TEST_F (PanelLayout, TheLinkCardIsCentredAndItsControlsSitWhereTheStateAsks)
{
    LinkService service (testSettings());
    LinkPanel panel (service);

    // Each case gives a panel size, the link state and the expected card when a 780 x 470 card is
    // centred. At 960 x 600, (960 − 780) / 2 = 90 and (600 − 470) / 2 = 65. At 961 x 601 the odd
    // pixel is dropped, so the card stays at 90, 65. At 701 x 401, −79 / 2 gives −39 and −69 / 2
    // gives −34.
    const struct
    {
        int width, height;
        bool linked;
        Bounds card;
    } cases[] = {
        { 960, 600, false, { 90, 65, 780, 470 } },
        { 960, 600, true, { 90, 65, 780, 470 } },
        { 961, 601, false, { 90, 65, 780, 470 } },
        // Narrower than the card: halved toward zero.
        { 701, 401, true, { -39, -34, 780, 470 } },
    };

    for (const auto& each : cases)
    {
        SCOPED_TRACE (juce::String (each.width) + " x " + juce::String (each.height) + (each.linked ? " linked" : ""));
        // The status source is replaced for each case so that no service answer is needed.
        // refresh() then runs after setSize, so the shown controls follow this case's state at
        // this case's size.
        panel.readStatus = [linked = each.linked] { return statusLinked (linked); };
        panel.setSize (each.width, each.height);
        panel.refresh();

        // Control positions are written relative to the card's top-left, so one set of numbers
        // serves every size; at 960 x 600 the done button's (638, 26) lands at (728, 91).
        const auto at = [&] (int x, int y, int w, int h) { return Bounds (x, y, w, h) + each.card.getPosition(); };
        EXPECT_EQ (panel.cardBounds(), each.card);
        EXPECT_EQ (panel.doneButton.getBounds(), at (638, 26, 110, 38));
        EXPECT_TRUE (panel.doneButton.isVisible());

        EXPECT_EQ (panel.syncNowButton.isVisible(), each.linked);
        EXPECT_EQ (panel.unlinkButton.isVisible(), each.linked);
        EXPECT_EQ (panel.codeEditor.isVisible(), ! each.linked);
        EXPECT_EQ (panel.claimButton.isVisible(), ! each.linked);
        EXPECT_FALSE (panel.newCodeButton.isVisible()) << "no failed code to replace";

        if (each.linked)
        {
            EXPECT_EQ (panel.syncNowButton.getBounds(), at (36, 390, 150, 44));
            EXPECT_EQ (panel.unlinkButton.getBounds(), at (198, 390, 138, 44));
        }
        else
        {
            EXPECT_EQ (panel.codeEditor.getBounds(), at (36, 196, 340, 64));
            EXPECT_EQ (panel.claimButton.getBounds(), at (36, 274, 340, 44));
            // The new-code button's bounds are checked here while it is hidden, so its place is
            // set even in a state that does not show it.
            EXPECT_EQ (panel.newCodeButton.getBounds(), at (554, 250, 120, 38));
        }
    }
}

TEST_F (PanelLayout, NewCodeIsOfferedOnlyWhenMakingACodeFailed)
{
    LinkService service (testSettings());
    LinkPanel panel (service);
    panel.setSize (960, 600);

    // Each panel state is paired with whether the new-code button should show; only codeFailed
    // offers it.
    const struct
    {
        LinkPanelState state;
        bool offered;
    } cases[] = {
        { LinkPanelState::makingCode, false }, { LinkPanelState::codeShown, false }, { LinkPanelState::codeFailed, true },
        { LinkPanelState::claiming, false },   { LinkPanelState::linked, false },
    };

    for (const auto& each : cases)
    {
        showLinkPanelState (panel, each.state);
        EXPECT_EQ (panel.newCodeButton.isVisible(), each.offered) << (int) each.state;
    }
}

TEST_F (PanelLayout, TheCommunityCardIsCentredWithItsControls)
{
    LinkService service (testSettings());
    CommunityPanel panel (service);

    // Bounds (w, h) is used only for its size. The card is 820 x 500, so at 960 x 600 it sits at
    // (960 − 820) / 2 = 70 and (600 − 500) / 2 = 50. At 801 x 499, the halves −19 / 2 and −1 / 2
    // truncate to −9 and 0.
    for (const auto& [size, card] : { std::pair { Bounds (960, 600), Bounds (70, 50, 820, 500) },
                                      std::pair { Bounds (801, 499), Bounds (-9, 0, 820, 500) } })
    {
        panel.setSize (size.getWidth(), size.getHeight());
        // A structured binding cannot be named in a lambda capture list before C++20, so the card
        // is captured through an init-capture instead.
        const auto at = [&card = card] (int x, int y, int w, int h) { return Bounds (x, y, w, h) + card.getPosition(); };

        EXPECT_EQ (panel.cardBounds(), card);
        EXPECT_EQ (panel.doneButton.getBounds(), at (678, 24, 110, 38));
        EXPECT_EQ (panel.newButton.getBounds(), at (32, 82, 90, 38));
        EXPECT_EQ (panel.topButton.getBounds(), at (130, 82, 90, 38));
        EXPECT_EQ (panel.searchBox.getBounds(), at (236, 82, 552, 38));
        EXPECT_EQ (panel.roomList.getBounds(), at (22, 134, 776, 304));
        EXPECT_EQ (panel.linkPhoneButton.getBounds(), at (598, 450, 190, 36));
    }

    // These defaults are checked once, after the loop, because they do not depend on size.
    EXPECT_EQ (panel.roomList.getRowHeight(), 62);
    EXPECT_EQ (panel.sort, "new");

    for (auto* child : std::initializer_list<juce::Component*> { &panel.roomList, &panel.searchBox, &panel.newButton,
                                                                 &panel.topButton, &panel.doneButton, &panel.linkPhoneButton })
        EXPECT_TRUE (child->isVisible());
}

TEST_F (PanelLayout, AReleaseOutsideTheCardClosesAPanelAndOneInsideDoesNot)
{
    LinkService service (testSettings());
    LinkPanel linkPanel (service);
    CommunityPanel communityPanel (service);

    // The points probe both edges of each card. At 960 x 600 the link card spans x 90 to 869 and y
    // 65 to 534, so 89 closes, 90 does not, 869 and 534 stay inside and 870 is outside. The
    // community card spans x 70 to 889 and y 50 to 549.
    const struct
    {
        juce::Component* panel;
        std::function<void()>* onClose;
        juce::Point<int> at;
        bool closes;
    } cases[] = {
        { &linkPanel, &linkPanel.onClose, { 5, 5 }, true },
        { &linkPanel, &linkPanel.onClose, { 89, 300 }, true },
        { &linkPanel, &linkPanel.onClose, { 90, 300 }, false },
        { &linkPanel, &linkPanel.onClose, { 869, 534 }, false },
        { &linkPanel, &linkPanel.onClose, { 870, 534 }, true },
        { &communityPanel, &communityPanel.onClose, { 480, 49 }, true },
        { &communityPanel, &communityPanel.onClose, { 480, 50 }, false },
        { &communityPanel, &communityPanel.onClose, { 889, 549 }, false },
        { &communityPanel, &communityPanel.onClose, { 955, 590 }, true },
    };

    for (const auto& each : cases)
    {
        // The counter is local to each case and onClose is rebound to it, so a close from an
        // earlier case cannot be counted here.
        int closed = 0;
        *each.onClose = [&closed] { ++closed; };
        // The size is set before the release so the card sits where the points expect; mouseUp is
        // called directly, with no press before it.
        each.panel->setSize (960, 600);
        each.panel->mouseUp (mouseEventAt (*each.panel, each.at));
        EXPECT_EQ (closed, each.closes ? 1 : 0) << each.at.toString();
    }
}

TEST_F (PanelLayout, DoneClosesAndLinkYourPhoneHandsOverToTheLinkPanel)
{
    LinkService service (testSettings());
    LinkPanel linkPanel (service);
    CommunityPanel communityPanel (service);
    int linkClosed = 0, communityClosed = 0, linkPhone = 0;
    linkPanel.onClose = [&] { ++linkClosed; };
    communityPanel.onClose = [&] { ++communityClosed; };
    communityPanel.onLinkPhone = [&] { ++linkPhone; };

    // The onClick handlers are called directly rather than through a simulated click, so only
    // their wiring to the callbacks is exercised.
    linkPanel.doneButton.onClick();
    communityPanel.doneButton.onClick();
    communityPanel.linkPhoneButton.onClick();

    EXPECT_EQ (linkClosed, 1);
    EXPECT_EQ (communityClosed, 1);
    EXPECT_EQ (linkPhone, 1);
    // The toggle state stands for highlighting: the claim button in the link panel and the
    // link-your-phone button in the community panel.
    EXPECT_TRUE (linkPanel.claimButton.getToggleState()) << "Link is the highlighted button";
    EXPECT_TRUE (communityPanel.linkPhoneButton.getToggleState());
}
