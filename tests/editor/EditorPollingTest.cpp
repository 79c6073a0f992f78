/*
 * Checks that the editor follows parameters and room facts by polling. After setParameter or a
 * processor load, nothing shown changes until timerCallback runs, and one call is enough to bring
 * the buttons, visible knobs and display view up to date. Clicks go the other way: they write to
 * the parameter tree at once, while a button's own shown state may wait for the next tick.
 */
#include "EditorFixture.h"

namespace editortest
{
namespace
{
using EditorPollingTest = EditorTest;

TEST_F (EditorPollingTest, AModeSetFromOutsideRelaysTheControlsWithinOneTick)
{
    openEditor();
    // For each mode, the case lists the knobs that should be visible, ordered left to right, and
    // whether the sync, linear and smooth buttons show. The order 1, 2, 0 reaches every mode from
    // a different one.
    const struct
    {
        int mode;
        std::vector<Knob*> knobs;
        bool sync, linear, smooth;
    } cases[] = {
        { 1, { &editor->divisionKnob, &editor->feedbackKnob, &editor->roomKnob, &editor->delayToneKnob, &editor->delayMixKnob },
          true, false, false },
        { 2, { &editor->amountKnob }, false, true, true },
        { 0, { &editor->mixKnob, &editor->predelayKnob, &editor->sizeKnob, &editor->decayKnob, &editor->toneKnob, &editor->widthKnob },
          false, false, false },
    };

    for (const auto& c : cases)
    {
        // setParameter only changes the parameter; the single timerCallback is what must relay it
        // to the controls.
        setParameter ("mode", (float) c.mode);
        editor->timerCallback();

        EXPECT_EQ (editor->reverbButton.getToggleState(), c.mode == 0) << c.mode;
        EXPECT_EQ (editor->delayButton.getToggleState(), c.mode == 1) << c.mode;
        EXPECT_EQ (editor->eqButton.getToggleState(), c.mode == 2) << c.mode;
        EXPECT_EQ (editor->syncButton.isVisible(), c.sync) << c.mode;
        EXPECT_EQ (editor->linearButton.isVisible(), c.linear) << c.mode;
        EXPECT_EQ (editor->smoothButton.isVisible(), c.smooth) << c.mode;

        std::vector<Knob*> visible;

        // Collects every visible Knob among the editor's direct children and sorts them by x, so
        // the comparison also checks their left-to-right order.
        for (auto* child : editor->getChildren())
            if (auto* knob = dynamic_cast<Knob*> (child); knob != nullptr && knob->isVisible())
                visible.push_back (knob);

        std::sort (visible.begin(), visible.end(), [] (Knob* a, Knob* b) { return a->getX() < b->getX(); });
        EXPECT_EQ (visible, c.knobs) << c.mode;
    }
}

TEST_F (EditorPollingTest, SyncFromTheHostSwapsTheTimeKnobWithinOneTick)
{
    setParameter ("mode", 1.0f);
    setParameter ("sync", 1.0f);
    openEditor();
    EXPECT_TRUE (editor->divisionKnob.isVisible());

    // With sync off, the time knob must take the division knob's place, at the bounds checked
    // below.
    setParameter ("sync", 0.0f);
    editor->timerCallback();
    EXPECT_FALSE (editor->divisionKnob.isVisible());
    EXPECT_TRUE (editor->timeKnob.isVisible());
    EXPECT_EQ (editor->timeKnob.getBounds(), juce::Rectangle<int> (335, 408, 110, 146));

    setParameter ("sync", 1.0f);
    editor->timerCallback();
    EXPECT_TRUE (editor->divisionKnob.isVisible());
    EXPECT_FALSE (editor->timeKnob.isVisible());
}

TEST_F (EditorPollingTest, SmoothingButtonFlipsTheParameterAndItsTextFollowsAtTheNextTick)
{
    setParameter ("mode", 2.0f);
    // An eqSmooth of 1 shows as 1/3 oct and 0 as 1/6 oct in the button's text.
    setParameter ("eqSmooth", 1.0f);
    openEditor();
    EXPECT_EQ (editor->smoothButton.getButtonText(), "1/3 oct");

    // The click writes 0 to eqSmooth and clears the toggle at once, but the text changes only at
    // the next tick.
    editor->smoothButton.onClick();
    EXPECT_EQ (processor->apvts.getRawParameterValue ("eqSmooth")->load(), 0.0f);
    EXPECT_FALSE (editor->smoothButton.getToggleState());

    editor->timerCallback();
    EXPECT_EQ (editor->smoothButton.getButtonText(), "1/6 oct");
}

TEST_F (EditorPollingTest, ModeButtonsSetTheModeButDoNotToggleThemselves)
{
    openEditor();

    // Mode buttons don't toggle on click, so their lit state comes only from the mode parameter,
    // read on a tick.
    EXPECT_FALSE (editor->eqButton.getClickingTogglesState());
    editor->eqButton.onClick();

    EXPECT_EQ (processor->apvts.getRawParameterValue ("mode")->load(), 2.0f);
    EXPECT_FALSE (editor->eqButton.getToggleState());
    editor->timerCallback();
    EXPECT_TRUE (editor->eqButton.getToggleState());
    EXPECT_FALSE (editor->reverbButton.getToggleState());
}

TEST_F (EditorPollingTest, SyncAndLinearButtonsAreTiedToTheirParameters)
{
    setParameter ("sync", 1.0f);
    setParameter ("eqLinear", 0.0f);
    openEditor();
    EXPECT_TRUE (editor->syncButton.getToggleState());
    EXPECT_TRUE (editor->syncButton.getClickingTogglesState());

    // What a click does once it has flipped the toggle.
    editor->syncButton.setToggleState (false, juce::sendNotificationSync);
    editor->linearButton.setToggleState (true, juce::sendNotificationSync);

    EXPECT_EQ (processor->apvts.getRawParameterValue ("sync")->load(), 0.0f);
    EXPECT_EQ (processor->apvts.getRawParameterValue ("eqLinear")->load(), 1.0f);
}

TEST_F (EditorPollingTest, NewRoomFactsReachTheDisplayOnTheNextTickOnly)
{
    const auto room = libraryRoom ("hall.ekkora", { "Hall", "reverb", "B", "ana" });
    openEditor();
    EXPECT_FALSE (editor->display.view.hasRoom);

    juce::String error;
    ASSERT_TRUE (processor->loadFile (room, error)) << error;
    // loading through the processor alone does not reach the display's view.
    EXPECT_FALSE (editor->display.view.hasRoom);

    editor->timerCallback();
    EXPECT_TRUE (editor->display.view.hasRoom);
    EXPECT_EQ (editor->display.view.name, "Hall");
    // After the tick, the editor's lastViewVersion has caught up with the processor's viewVersion.
    EXPECT_EQ (editor->lastViewVersion, processor->viewVersion.load());
}
} // namespace
} // namespace editortest
