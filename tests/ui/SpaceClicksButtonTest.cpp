/*
 * Checks that SpaceClicksButton claims only an unmodified space aimed at an enabled button, and
 * that the claimed press leads to one click. Other keys, space with ctrl, a disabled button and a
 * non-button component all return false.
 */
#include "common/MessageLoop.h"
#include "ui/SpaceClicksButton.h"

#include <gtest/gtest.h>

namespace
{
TEST (SpaceClicksButton, SpacePressesAnEnabledButtonAndNothingElse)
{
    SpaceClicksButton space;
    juce::TextButton button ("Delay");
    int clicks = 0;
    button.onClick = [&] { ++clicks; };

    // A click arrives as a message, as the framework's Return does.
    EXPECT_TRUE (space.keyPressed (juce::KeyPress (juce::KeyPress::spaceKey), &button));
    EXPECT_FALSE (space.keyPressed (juce::KeyPress ('a'), &button));
    EXPECT_FALSE (space.keyPressed (juce::KeyPress (juce::KeyPress::spaceKey, juce::ModifierKeys::ctrlModifier, 0), &button));
    // Pumping messages lets the queued click run. A count of exactly one also shows that the two
    // rejected presses queued nothing.
    runMessageLoopFor (std::chrono::milliseconds (100));
    EXPECT_EQ (clicks, 1);

    button.setEnabled (false);
    EXPECT_FALSE (space.keyPressed (juce::KeyPress (juce::KeyPress::spaceKey), &button));

    juce::Label notAButton;
    EXPECT_FALSE (space.keyPressed (juce::KeyPress (juce::KeyPress::spaceKey), &notAButton));
}
} // namespace
