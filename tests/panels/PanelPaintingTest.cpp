// What each panel paints in each of its states: the colours the rules ask for, found where the
// layout puts them. Pictures come from the same offscreen painting as the screenshots.

#include "PanelSnapshot.h"
#include "PanelTesting.h"
#include "ui/EkkoraLookAndFeel.h"
#include "ui/Style.h"

namespace
{
using PanelPainting = PanelTest;

using Box = juce::Rectangle<int>;

// Text is antialiased, so its colour is met only near the middle of its strokes.
bool hasColourNear (const juce::Image& picture, Box box, juce::Colour colour, int tolerance = 40)
{
    // Clipping keeps every getPixelAt inside the picture; a box lying wholly outside leaves an
    // empty range, and the answer is false.
    box = box.getIntersection (picture.getBounds());

    for (int y = box.getY(); y < box.getBottom(); ++y)
        for (int x = box.getX(); x < box.getRight(); ++x)
        {
            const auto pixel = picture.getPixelAt (x, y);

            // Every channel must lie within the tolerance, and alpha is not compared. With the
            // default of 40, a target red of 230 is met by a pixel red of 200 but not by 180.
            if (std::abs (pixel.getRed() - colour.getRed()) <= tolerance
                && std::abs (pixel.getGreen() - colour.getGreen()) <= tolerance
                && std::abs (pixel.getBlue() - colour.getBlue()) <= tolerance)
                return true;
        }

    return false;
}

// One colour check: a box in the card's coordinates, the colour sought, and whether it must be
// found (true) or absent from every pixel of the box (false). It also carries a label for the
// failure message.
struct Expectation
{
    Box box;          // on the card
    juce::Colour colour;
    bool present;
    const char* what;
};
} // namespace

TEST_F (PanelPainting, TheLinkPanelPaintsEachStateInItsColours)
{
    LinkService service (testSettings());
    // The link card's place at 960 x 600; each expectation box is shifted by its top-left before
    // the search.
    const Box card (90, 65, 780, 470);
    const Box qrCorner (444 + 4, 132 + 6, 4, 4); // inside the rounded box, outside the symbol
    // The middle of the code area, where the symbol, the making-a-code text or the error text is
    // painted, depending on the state.
    const Box qrText (462, 150, 184, 184);
    const Box status (36, 332, 340, 40);
    const Box syncLine (36, 270, 708, 22);

    // Each state lists colours that must appear and colours that must not, so a state that also
    // painted another state's content fails. linkedWithSyncMessage adds only the warning colour on
    // the sync line.
    const struct
    {
        LinkPanelState state;
        std::vector<Expectation> expectations;
    } cases[] = {
        { LinkPanelState::makingCode,
          { { qrCorner, ek::night, true, "a dark box without a symbol" },
            { qrText, ek::dim, true, "the making-a-code text" },
            { qrText, ek::warn, false, "no error" },
            { { 444, 364, 220, 48 }, ek::fg, false, "no code text yet" } } },
        { LinkPanelState::codeShown,
          { { qrCorner, ek::fg, true, "a light box round the symbol" },
            { qrText, ek::night, true, "the symbol's dark modules" },
            { { 444, 364, 220, 28 }, ek::fg, true, "the code as text" },
            { { 444, 392, 260, 20 }, ek::dim, true, "the countdown" } } },
        { LinkPanelState::codeFailed,
          { { qrCorner, ek::night, true, "a dark box without a symbol" },
            { qrText, ek::warn, true, "the error text" } } },
        { LinkPanelState::claiming,
          { { status, ek::good, true, "the claim's progress" },
            { { 36, 196, 340, 64 }, ek::fg, true, "the typed code" } } },
        { LinkPanelState::linked,
          { { { 36, 108, 708, 66 }, ek::good, true, "the room count" },
            { syncLine, ek::fg, true, "the sync line" },
            { syncLine, ek::warn, false, "no sync problem" },
            { { 36, 298, 708, 34 }, ek::good, true, "the linking outcome" },
            { qrCorner, ek::fg, false, "no code area" } } },
        { LinkPanelState::linkedWithSyncMessage,
          { { syncLine, ek::warn, true, "the sync problem" } } },
    };

    for (const auto& each : cases)
    {
        // Each state is painted into a fresh picture. The bounds check stops that state's checks
        // when the picture is not the full 960 x 600 window, since every box offset assumes that
        // size.
        const auto picture = renderLinkPanel (service, each.state);
        ASSERT_EQ (picture.getBounds(), Box (0, 0, 960, 600));

        // With the card at (90, 65), qrText at (462, 150) is searched at (552, 215) in the
        // picture.
        for (const auto& expected : each.expectations)
            EXPECT_EQ (hasColourNear (picture, expected.box + card.getPosition(), expected.colour), expected.present)
                << "state " << linkPanelStateNames()[(int) each.state] << ": " << expected.what;
    }
}

TEST_F (PanelPainting, TheCommunityPanelPaintsEachStateInItsColours)
{
    LinkService service (testSettings());
    // The community card's place at 960 x 600; the footer strip runs along its lower left.
    const Box card (70, 50, 820, 500);
    const Box footer (32, 448, 556, 40);
    // The left end of each row's add pill, where its gradient starts at violet.
    const Box firstPill (674, 149, 10, 32);
    // Rows are 62 pixels apart, matching the list's row height, so the second pill's box is the
    // first one moved from y 149 to y 211.
    const Box secondPill (674, 211, 10, 32);
    // The whole second pill is searched for the success colour, while its left end alone must lack
    // violet; together these tell an added row from a row that still offers adding.
    const Box secondPillWhole (674, 211, 96, 32);

    const struct
    {
        CommunityPanelState state;
        std::vector<Expectation> expectations;
    } cases[] = {
        { CommunityPanelState::loading,
          { { footer, ek::dim, true, "the loading text" },
            { footer, ek::warn, false, "no error" },
            { firstPill, ek::violet, false, "no rows" } } },
        { CommunityPanelState::loaded,
          { { firstPill, ek::violet, true, "an add pill" },
            { secondPill, ek::violet, true, "an add pill" },
            { footer, ek::dim, true, "how to use the list" } } },
        { CommunityPanelState::empty,
          { { footer, ek::dim, true, "nothing here yet" },
            { firstPill, ek::violet, false, "no rows" } } },
        { CommunityPanelState::error,
          { { footer, ek::warn, true, "the error" },
            { firstPill, ek::violet, false, "no rows" } } },
        { CommunityPanelState::added,
          { { firstPill, ek::violet, true, "the first room can still be added" },
            { secondPillWhole, ek::good, true, "the added room says so" },
            { secondPill, ek::violet, false, "the added room has no pill" },
            { footer, ek::good, true, "the success" } } },
        { CommunityPanelState::notLinked,
          { { footer, ek::warn, true, "link first" },
            { { 598, 450, 30, 36 }, ek::violet, true, "the highlighted link-your-phone button" } } },
    };

    for (const auto& each : cases)
    {
        const auto picture = renderCommunityPanel (service, each.state);
        ASSERT_EQ (picture.getBounds(), Box (0, 0, 960, 600));

        // With the card at (70, 50), firstPill at (674, 149) is searched at (744, 199).
        for (const auto& expected : each.expectations)
            EXPECT_EQ (hasColourNear (picture, expected.box + card.getPosition(), expected.colour), expected.present)
                << "state " << communityPanelStateNames()[(int) each.state] << ": " << expected.what;
    }
}

TEST_F (PanelPainting, EveryStateHasANameAndTheNamesReadBack)
{
    // Each name must look up a state whose index reads back the same name; the dereference relies
    // on every listed name being found.
    for (const auto& name : linkPanelStateNames())
        EXPECT_EQ (linkPanelStateNames()[(int) *linkPanelStateNamed (name)], name);

    for (const auto& name : communityPanelStateNames())
        EXPECT_EQ (communityPanelStateNames()[(int) *communityPanelStateNamed (name)], name);

    // Both lists hold six names. "loaded" is a community state name, so the link lookup must
    // reject it, and an empty name matches neither list.
    EXPECT_EQ (linkPanelStateNames().size(), 6);
    EXPECT_EQ (communityPanelStateNames().size(), 6);
    EXPECT_FALSE (linkPanelStateNamed ("loaded").has_value());
    EXPECT_FALSE (communityPanelStateNamed ("").has_value());
}

TEST_F (PanelPainting, APanelPaintedAgainInAnotherStateSizeOrScaleLooksAsIfPaintedAfresh)
{
    LinkService service (testSettings());
    LinkPanel reused (service);
    CommunityPanel reusedCommunity (service);

    // The reference picture comes from a new panel that is sized, put into the state and then
    // snapshotted with the same look-and-feel as the reused panel.
    const auto fresh = [&service] (LinkPanelState state, int width, int height, float scale) {
        LinkPanel panel (service);
        panel.setSize (width, height);
        showLinkPanelState (panel, state);
        EkkoraLookAndFeel lookAndFeel;
        panel.setLookAndFeel (&lookAndFeel);
        auto image = panel.createComponentSnapshot (panel.getLocalBounds(), true, scale);
        // The look-and-feel is a local of this lambda and is destroyed on return, so the panel is
        // detached from it first.
        panel.setLookAndFeel (nullptr);
        return image;
    };

    const struct
    {
        LinkPanelState state;
        int width, height;
        float scale;
    } steps[] = {
        { LinkPanelState::codeShown, 960, 600, 1.0f },
        { LinkPanelState::linked, 960, 600, 1.0f }, // another title
        { LinkPanelState::codeShown, 960, 600, 1.0f },
        { LinkPanelState::codeShown, 701, 401, 1.0f }, // another size
        { LinkPanelState::linked, 960, 600, 2.0f },    // another scale
    };

    // Declared after reused, so it is destroyed before reused; that is why reused is detached from
    // it once the link steps are done.
    EkkoraLookAndFeel lookAndFeel;
    reused.setLookAndFeel (&lookAndFeel);

    // The steps change the title, the size and the scale in turn and return to an earlier state,
    // so anything left from a previous paint shows up as a difference.
    for (const auto& step : steps)
    {
        reused.setSize (step.width, step.height);
        showLinkPanelState (reused, step.state);
        const auto again = reused.createComponentSnapshot (reused.getLocalBounds(), true, step.scale);
        const auto expected = fresh (step.state, step.width, step.height, step.scale);
        // The pixel loops walk again's size, so both pictures must match in size before any
        // comparison.
        ASSERT_EQ (again.getBounds(), expected.getBounds());

        int differing = 0;
        // Every third pixel in each direction is compared; at 960 x 600 and scale 1 that is 320 x
        // 200 = 64000 samples.
        for (int y = 0; y < again.getHeight(); y += 3)
            for (int x = 0; x < again.getWidth(); x += 3)
                differing += again.getPixelAt (x, y) != expected.getPixelAt (x, y) ? 1 : 0;

        // The countdown may tick between the two paints; nothing else may differ.
        EXPECT_LT (differing, 40) << linkPanelStateNames()[(int) step.state] << " at " << step.width << " x "
                                  << step.height << ", scale " << step.scale;
    }

    reused.setLookAndFeel (nullptr);

    // The community panel is shrunk and then brought back to 960 x 600. Every pixel is compared
    // with no allowance, since no countdown is expected in this panel.
    for (const auto& size : { juce::Point { 960, 600 }, juce::Point { 801, 499 }, juce::Point { 960, 600 } })
    {
        reusedCommunity.setSize (size.x, size.y);
        showCommunityPanelState (reusedCommunity, CommunityPanelState::loaded);
        // A new panel, given the same size and state, is the reference for each size.
        CommunityPanel freshCommunity (service);
        freshCommunity.setSize (size.x, size.y);
        showCommunityPanelState (freshCommunity, CommunityPanelState::loaded);
        const auto again = snapshotPanel (reusedCommunity), expected = snapshotPanel (freshCommunity);

        int differing = 0;
        for (int y = 0; y < again.getHeight(); ++y)
            for (int x = 0; x < again.getWidth(); ++x)
                differing += again.getPixelAt (x, y) != expected.getPixelAt (x, y) ? 1 : 0;

        EXPECT_EQ (differing, 0) << size.toString();
    }
}
