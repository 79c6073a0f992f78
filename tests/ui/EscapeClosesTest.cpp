#include "ui/EscapeCloses.h"

#include <gtest/gtest.h>

namespace
{
// An overlay with a button and a text field, as the panels have.
struct Overlay : juce::Component
{
    Overlay()
    {
        addAndMakeVisible (button);
        addAndMakeVisible (field);
        setVisible (true);
        // Made once the overlay has its controls, as the window makes it for a panel.
        escaping = std::make_unique<EscapeCloses> (*this, [this] { ++closings; });
    }

    juce::TextButton button { "Done" };
    juce::TextEditor field;
    int closings = 0;
    std::unique_ptr<EscapeCloses> escaping;
    EscapeCloses& escape() { return *escaping; }
};

const juce::KeyPress escapeKey (juce::KeyPress::escapeKey);

TEST (EscapeCloses, EscapeFromTheOverlayOrItsTextFieldClosesItAndNothingElseDoes)
{
    Overlay overlay;

    // Keys its controls leave reach the overlay's listeners.
    EXPECT_FALSE (overlay.escape().keyPressed (juce::KeyPress (juce::KeyPress::returnKey), &overlay));
    EXPECT_FALSE (overlay.escape().keyPressed (juce::KeyPress ('q'), &overlay));
    EXPECT_EQ (overlay.closings, 0);

    EXPECT_TRUE (overlay.escape().keyPressed (escapeKey, &overlay));
    EXPECT_EQ (overlay.closings, 1);

    // The text field keeps the key and reports it.
    ASSERT_TRUE (overlay.field.onEscapeKey != nullptr);
    overlay.field.onEscapeKey();
    EXPECT_EQ (overlay.closings, 2);

    // A closed overlay lets Escape go on to whatever else wants it.
    overlay.setVisible (false);
    EXPECT_FALSE (overlay.escape().keyPressed (escapeKey, &overlay));
    EXPECT_EQ (overlay.closings, 2);
}
} // namespace
