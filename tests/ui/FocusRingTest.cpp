#include "Rendering.h"
#include "ui/FocusRing.h"
#include "ui/Style.h"

namespace
{
// A window's worth of controls: a button, a rotary knob, a text field; the ring watches all of them.
struct Area : juce::Component
{
    Area()
    {
        setSize (400, 300);
        button.setBounds (20, 20, 100, 34);
        knob.setBounds (200, 20, 110, 110);
        field.setBounds (20, 200, 200, 30);

        for (auto* c : std::initializer_list<juce::Component*> { &button, &knob, &field, &ring })
            addAndMakeVisible (c);

        ring.onChange = [this] { ++changes; };
    }

    juce::TextButton button { "Reverb" };
    juce::Slider knob { juce::Slider::RotaryHorizontalVerticalDrag, juce::Slider::NoTextBox };
    juce::TextEditor field;
    FocusRing ring { *this };
    int changes = 0;
};

const juce::KeyPress tab (juce::KeyPress::tabKey);
const juce::KeyPress up (juce::KeyPress::upKey);

TEST (FocusRing, AppearsWithTheKeyboardOnlyAndTheFirstTabOnlyRevealsTheFocus)
{
    Area area;
    area.ring.follow (&area.button);
    EXPECT_FALSE (area.ring.isVisible()) << "focus given by a click shows no ring";

    EXPECT_TRUE (area.ring.keyPressed (tab, &area.button)) << "the first Tab stays where the focus is";
    EXPECT_TRUE (area.ring.isVisible());
    EXPECT_TRUE (area.ring.showsFocusOf (area.button));
    EXPECT_FALSE (area.ring.keyPressed (tab, &area.button)) << "later ones move it on";

    area.ring.setKeyboardInUse (false); // a click
    EXPECT_FALSE (area.ring.isVisible());
    EXPECT_FALSE (area.ring.keyPressed (up, &area.button)) << "other keys go on to the control";
    EXPECT_TRUE (area.ring.isVisible());
    EXPECT_GT (area.changes, 0);
}

TEST (FocusRing, ATextFieldKeepsItsFirstTabAndGetsNoRing)
{
    Area area;
    area.ring.follow (&area.field);

    EXPECT_FALSE (area.ring.keyPressed (tab, &area.field));
    EXPECT_FALSE (area.ring.isVisible()) << "the caret shows the focus";
}

TEST (FocusRing, RingsAButtonAsAPillAndAKnobAsACircle)
{
    Area area;
    area.ring.setKeyboardInUse (true);

    // The pill's outline lies 2 px outside the button's; the circle 4.5 px outside the knob's disc
    // (radius 49 in a 110-px slider); both with 4 px of glow around them.
    const struct
    {
        juce::Component* control;
        juce::Rectangle<int> bounds;
    } cases[] = { { &area.button, { 14, 14, 112, 46 } }, { &area.knob, { 197, 17, 116, 116 } } };

    for (const auto& c : cases)
    {
        area.ring.follow (c.control);
        EXPECT_TRUE (area.ring.isVisible());
        EXPECT_EQ (area.ring.getBounds(), c.bounds);
    }

    // What is not in the area, or hidden, gets no ring.
    juce::TextButton elsewhere ("Elsewhere");
    area.ring.follow (&elsewhere);
    EXPECT_FALSE (area.ring.isVisible());

    area.button.setVisible (false);
    area.ring.follow (&area.button);
    EXPECT_FALSE (area.ring.isVisible());
}

TEST (FocusRing, LiesAboveEverythingInTheArea)
{
    Area area;
    juce::Component cover;
    area.addAndMakeVisible (cover); // as a panel opened later is

    EXPECT_GT (area.getIndexOfChildComponent (&area.ring), area.getIndexOfChildComponent (&cover));
}

TEST (FocusRing, IsDrawnInTheAccentColours)
{
    Area area;
    area.ring.setKeyboardInUse (true);
    area.ring.follow (&area.button);

    const auto image = area.ring.createComponentSnapshot (area.ring.getLocalBounds());
    // The left end of the pill's crisp line, halfway down: the violet end of the accent gradient.
    const auto left = image.getPixelAt (4, image.getHeight() / 2);
    EXPECT_GT (left.getAlpha(), 0xB0);
    EXPECT_TRUE (uitest::colourNear (left.withAlpha ((juce::uint8) 0xFF), ek::violet, 40));
}
} // namespace
