/*
 * Checks how a Knob answers the keyboard. It checks how far each arrow, page, home and end key
 * moves each kind of parameter, which keys it refuses, and that each key reaches host listeners as
 * one gesture. It also checks what accessibility reads from the slider. Each test builds a fresh
 * processor and sets the parameter through setParameter. It then constructs a Knob and sends keys
 * through the knob's key listener with the slider as the origin, the same route a focused window
 * uses.
 */
#include "DisplayTestSupport.h"
#include "editor/Knob.h"

namespace
{
using namespace displaytest;

// Counts the change gestures a host sees.
struct GestureCounter : juce::AudioProcessorListener
{
    // Only the two gesture callbacks count anything; the value and state callbacks are required
    // overrides and are left empty.
    void audioProcessorParameterChanged (juce::AudioProcessor*, int, float) override {}
    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}
    void audioProcessorParameterChangeGestureBegin (juce::AudioProcessor*, int) override { ++begun; }
    void audioProcessorParameterChangeGestureEnd (juce::AudioProcessor*, int) override { ++ended; }

    // Both counts start at zero, so after N key presses each should read exactly N.
    int begun = 0, ended = 0;
};

class KnobKeysTest : public ::testing::Test
{
protected:
    // Presses the key on the knob's focused slider: its key listeners hear it first, as in a window.
    bool press (Knob& knob, const juce::KeyPress& key) { return knob.keys.keyPressed (key, &knob.slider); }

    // The raw parameter value is in the parameter's own units, so expectations read as 35 for mix
    // rather than a 0 to 1 proportion.
    float valueOf (const char* id) const { return processor.apvts.getRawParameterValue (id)->load(); }

    // Members are built in declaration order, so the support folder exists before the processor is
    // constructed and outlives it.
    SupportFolderInUse supportFolder;
    EkkoraProcessor processor;
};

// A shift-held arrow turns the knob by a tenth of a plain arrow's step.
const juce::ModifierKeys shift (juce::ModifierKeys::shiftModifier);

TEST_F (KnobKeysTest, KeysTurnTheKnobAlongItsTravel)
{
    struct Case
    {
        const char* id;
        float from;
        juce::KeyPress key;
        float expected;
    };

    // Pre-delay and delay time are skewed ranges (0.6 and 0.5): an arrow moves them a hundredth of the
    // travel, as a drag does, so they step finely near the bottom. The values were worked out by hand.
    const Case cases[] = {
        { "mix", 35.0f, juce::KeyPress (juce::KeyPress::upKey), 36.0f },
        { "mix", 35.0f, juce::KeyPress (juce::KeyPress::rightKey), 36.0f },
        { "mix", 35.0f, juce::KeyPress (juce::KeyPress::downKey), 34.0f },
        { "mix", 35.0f, juce::KeyPress (juce::KeyPress::leftKey), 34.0f },
        { "mix", 35.0f, juce::KeyPress (juce::KeyPress::upKey, shift, 0), 35.1f },
        { "mix", 35.0f, juce::KeyPress (juce::KeyPress::downKey, shift, 0), 34.9f },
        { "mix", 35.0f, juce::KeyPress (juce::KeyPress::pageUpKey), 45.0f },
        { "mix", 35.0f, juce::KeyPress (juce::KeyPress::pageDownKey), 25.0f },
        { "mix", 35.0f, juce::KeyPress (juce::KeyPress::endKey), 100.0f },
        { "mix", 35.0f, juce::KeyPress (juce::KeyPress::homeKey), 0.0f },
        { "mix", 99.5f, juce::KeyPress (juce::KeyPress::upKey), 100.0f },
        { "tone", -100.0f, juce::KeyPress (juce::KeyPress::downKey), -100.0f },
        { "tone", 0.0f, juce::KeyPress (juce::KeyPress::upKey), 2.0f },
        { "timeMs", 350.0f, juce::KeyPress (juce::KeyPress::upKey), 366.65f },
        { "timeMs", 10.0f, juce::KeyPress (juce::KeyPress::upKey), 10.199f },
        { "predelay", 0.0f, juce::KeyPress (juce::KeyPress::pageUpKey), 5.386f },
        // A choice moves by at least one of its steps, however small the key's share of the travel.
        { "division", 3.0f, juce::KeyPress (juce::KeyPress::upKey), 4.0f },
        { "division", 3.0f, juce::KeyPress (juce::KeyPress::upKey, shift, 0), 4.0f },
        { "division", 3.0f, juce::KeyPress (juce::KeyPress::downKey), 2.0f },
        { "division", 3.0f, juce::KeyPress (juce::KeyPress::endKey), 8.0f },
    };

    // Every case resets the parameter and builds a new knob, so no case depends on the value an
    // earlier one left behind.
    for (const auto& c : cases)
    {
        setParameter (processor, c.id, c.from);
        Knob knob (processor.apvts, c.id, "LABEL", false);

        // True means the knob consumed the key. Mix spans 0 to 100, so an arrow from 35 gives 36,
        // shift gives 35.1, a page gives 45, and 99.5 clamps to 100. Tone spans -100 to 100, so
        // one arrow is 2.
        EXPECT_TRUE (press (knob, c.key)) << c.id << " " << c.key.getTextDescription();
        // The 0.005 tolerance absorbs float rounding in the skewed cases such as timeMs 350 to
        // 366.65.
        EXPECT_NEAR (valueOf (c.id), c.expected, 0.005f) << c.id << " from " << c.from << " " << c.key.getTextDescription();
    }
}

// The fresh processor's mix is expected to be 35. Each refused key must return false and leave it
// there.
TEST_F (KnobKeysTest, OtherKeysAndShortcutsAreLeftAlone)
{
    Knob knob (processor.apvts, "mix", "MIX", false);
    const juce::ModifierKeys command (juce::ModifierKeys::commandModifier);
    const juce::ModifierKeys alt (juce::ModifierKeys::altModifier);

    // Up arrows held with command or alt are left to the host or the window as shortcuts, just
    // like tab, return, space and a plain letter.
    for (const auto& key : { juce::KeyPress (juce::KeyPress::upKey, command, 0), juce::KeyPress (juce::KeyPress::upKey, alt, 0),
                             juce::KeyPress (juce::KeyPress::tabKey), juce::KeyPress (juce::KeyPress::returnKey),
                             juce::KeyPress (juce::KeyPress::spaceKey), juce::KeyPress ('a') })
    {
        EXPECT_FALSE (press (knob, key)) << key.getTextDescription();
        EXPECT_FLOAT_EQ (valueOf ("mix"), 35.0f) << key.getTextDescription();
    }
}

// Two different keys should give two begin and end pairs, so a host can undo each press as a
// separate change.
TEST_F (KnobKeysTest, EachKeyIsOneWholeChangeForTheHost)
{
    Knob knob (processor.apvts, "feedback", "FEEDBACK", false);
    GestureCounter gestures;
    // The listener is a local, so it is removed before the end of the test, and the processor
    // never keeps a pointer to it after it is gone.
    processor.addListener (&gestures);

    press (knob, juce::KeyPress (juce::KeyPress::upKey));
    press (knob, juce::KeyPress (juce::KeyPress::pageDownKey));

    processor.removeListener (&gestures);
    EXPECT_EQ (gestures.begun, 2);
    EXPECT_EQ (gestures.ended, 2);
}

// The title comes from the parameter's name, not the caption: caption MIX gives title Mix, and
// caption TIME on division gives Time. The value text is the parameter's own, such as 12.4 reading
// as 12 ms.
TEST_F (KnobKeysTest, ScreenReadersHearTheCaptionAndTheParametersOwnText)
{
    struct Case
    {
        const char* id;
        const char* caption;
        float value;
        const char* title;
        const char* text;
    };

    for (const auto& c : { Case { "mix", "MIX", 35.0f, "Mix", "35%" }, Case { "predelay", "PRE-DELAY", 12.4f, "Pre-delay", "12 ms" },
                           Case { "division", "TIME", 3.0f, "Time", "1/8D" }, Case { "tone", "TONE", -40.0f, "Tone", "DARK 40" } })
    {
        setParameter (processor, c.id, c.value);
        Knob knob (processor.apvts, c.id, c.caption, false);

        // What the slider's accessibility handler reports: its title, and its value as the slider's text.
        EXPECT_EQ (knob.slider.getTitle(), c.title);
        EXPECT_EQ (knob.slider.getTextFromValue (knob.slider.getValue()), c.text) << c.id;
        // Without keyboard focus the slider would never receive the key presses tested above.
        EXPECT_TRUE (knob.slider.getWantsKeyboardFocus()) << c.id;
    }
}
} // namespace
