/*
 * Tests keyboard and screen-reader behaviour of the editor. Tab order is checked for each mode and
 * sync state, arrow and Return keys are checked on the room list, and the focus ring is checked to
 * pick a starting row when the keyboard arrives. Accessible names are checked for rooms, mode
 * switches and the smoothing switch. Parameter changes reach the editor only when a test calls
 * timerCallback itself, so every case sets its parameters first and then calls it before checking.
 */
#include "EditorFixture.h"

namespace editortest
{
namespace
{
class EditorKeyboardTest : public EditorTest
{
protected:
    // Where Tab goes, in order, among the editor's controls.
    std::vector<juce::Component*> tabOrder()
    {
        // Asks the editor's own traverser, so the order is the one Tab really follows, and
        // controls of other modes do not appear.
        auto traverser = editor->createKeyboardFocusTraverser();
        return traverser->getAllComponents (editor.get());
    }

    void openWithThreeRooms()
    {
        // Each name becomes a RoomSpec, with the second value as its type.
        libraryRoom ("attic.ekkora", { "Attic" });
        libraryRoom ("boiler.ekkora", { "Boiler Room", "delay" });
        libraryRoom ("cellar.ekkora", { "Cellar" });
        openEditor();
    }

    // Sends the key straight to the list, whatever has focus, and reports whether the list handled
    // it.
    bool press (const juce::KeyPress& key) { return editor->list.keyPressed (key); }

    // The processor records the full path of the room it loaded.
    juce::String loadedFile() const { return processor->roomFile; }
};

TEST_F (EditorKeyboardTest, TabRunsThroughTheModeRowTheKnobsTheListAndItsButtons)
{
    openEditor();
    auto& e = *editor;
    // These library controls always come last, after whatever the current mode shows.
    const std::vector<juce::Component*> library { &e.list, &e.communityButton, &e.linkButton, &e.openButton, &e.folderButton };

    const struct
    {
        float mode, sync;
        std::vector<juce::Component*> controls;
    } cases[] = {
        { 0.0f, 1.0f, { &e.reverbButton, &e.delayButton, &e.eqButton, &e.mixKnob.slider, &e.predelayKnob.slider,
                        &e.sizeKnob.slider, &e.decayKnob.slider, &e.toneKnob.slider, &e.widthKnob.slider } },
        { 1.0f, 1.0f, { &e.reverbButton, &e.delayButton, &e.eqButton, &e.syncButton, &e.divisionKnob.slider,
                        &e.feedbackKnob.slider, &e.roomKnob.slider, &e.delayToneKnob.slider, &e.delayMixKnob.slider } },
        { 1.0f, 0.0f, { &e.reverbButton, &e.delayButton, &e.eqButton, &e.syncButton, &e.timeKnob.slider,
                        &e.feedbackKnob.slider, &e.roomKnob.slider, &e.delayToneKnob.slider, &e.delayMixKnob.slider } },
        { 2.0f, 1.0f, { &e.reverbButton, &e.delayButton, &e.eqButton, &e.linearButton, &e.smoothButton, &e.amountKnob.slider } },
    };

    for (const auto& c : cases)
    {
        setParameter ("mode", c.mode);
        setParameter ("sync", c.sync);
        // Makes the editor pick up the new mode and sync before the order is read. With sync on,
        // delay mode shows divisionKnob; with it off, timeKnob.
        editor->timerCallback();

        auto expected = c.controls;
        expected.insert (expected.end(), library.begin(), library.end());
        EXPECT_EQ (tabOrder(), expected) << "mode " << c.mode << ", sync " << c.sync;
    }
}

// Starting on row 0, Down moves to row 1 and Return loads it. Down, Up, Up then goes 2, 1, 0, so
// the second Return loads row 0.
TEST_F (EditorKeyboardTest, ArrowsMoveTheSelectionAndReturnLoadsTheSelectedRoom)
{
    openWithThreeRooms();
    editor->list.selectRow (0);

    EXPECT_TRUE (press (juce::KeyPress (juce::KeyPress::downKey)));
    EXPECT_TRUE (press (juce::KeyPress (juce::KeyPress::returnKey)));
    EXPECT_EQ (loadedFile(), editor->entries[1].file.getFullPathName());

    press (juce::KeyPress (juce::KeyPress::downKey));
    press (juce::KeyPress (juce::KeyPress::upKey));
    press (juce::KeyPress (juce::KeyPress::upKey));
    press (juce::KeyPress (juce::KeyPress::returnKey));
    EXPECT_EQ (loadedFile(), editor->entries[0].file.getFullPathName());
}

TEST_F (EditorKeyboardTest, ReachingTheListFromTheKeyboardSelectsTheLoadedRoomOrElseTheFirst)
{
    // -1 stands for no room loaded and 2 loads the third row. jmax(0, loaded) gives the expected
    // row: 0 for -1 and 2 for 2.
    for (const int loaded : { -1, 2 })
    {
        // A new editor is made on each pass; the same three files are written again.
        openWithThreeRooms();

        if (loaded >= 0)
            editor->loadFromLibrary (loaded);

        // By the mouse nothing is selected for the keyboard; by the keyboard the row to start from is.
        editor->focusRing.follow (&editor->list);
        EXPECT_EQ (editor->list.getSelectedRow(), -1);
        editor->focusRing.setKeyboardInUse (true);
        EXPECT_EQ (editor->list.getSelectedRow(), juce::jmax (0, loaded)) << "loaded " << loaded;

        // Return loads the selected row, which confirms that the selection and the load agree.
        press (juce::KeyPress (juce::KeyPress::returnKey));
        EXPECT_EQ (loadedFile(), editor->entries[juce::jmax (0, loaded)].file.getFullPathName());
    }
}

TEST_F (EditorKeyboardTest, ScreenReadersHearEachRoomWithItsDetails)
{
    // The starter lives in the Starter Spaces subfolder. The expected list puts it last after the
    // user rooms, and marks it with Starter before its type.
    libraryRoom ("Starter Spaces/hall.ekkora", { "Hall", "reverb", "A", "ekkora", true });
    libraryRoom ("attic.ekkora", { "Attic", "reverb", "B", "mara" });
    libraryRoom ("boiler.ekkora", { "Boiler Room", "delay" });
    libraryRoom ("closet.ekkora", { "Closet", "eq", {}, "jo" });
    openEditor();

    EXPECT_EQ (editor->list.getTitle(), "Your rooms");

    // Types read as Reverb, Delay and EQ, grades as "Grade X" and creators with an @. A missing
    // grade or creator leaves that part out.
    const juce::StringArray expected { "Attic, Reverb, Grade B, @mara", "Boiler Room, Delay", "Closet, EQ, @jo",
                                       "Hall, Starter, Reverb" };

    for (int row = 0; row < expected.size(); ++row)
        EXPECT_EQ (editor->getNameForRow (row), expected[row]);

    // Rows past either end give an empty name.
    EXPECT_EQ (editor->getNameForRow (expected.size()), juce::String());
    EXPECT_EQ (editor->getNameForRow (-1), juce::String());
}

TEST_F (EditorKeyboardTest, ScreenReadersHearWhichModeIsChosenAndWhatTheSmoothingSwitchDoes)
{
    openEditor();
    auto& e = *editor;

    for (const float mode : { 0.0f, 1.0f, 2.0f })
    {
        setParameter ("mode", mode);
        editor->timerCallback();

        for (auto* button : { &e.reverbButton, &e.delayButton, &e.eqButton })
        {
            // A checkable button in a group of three is what the accessibility handler reports as a radio button.
            EXPECT_TRUE (button->isToggleable());
            EXPECT_EQ (button->getRadioGroupId(), e.reverbButton.getRadioGroupId());
            EXPECT_NE (button->getRadioGroupId(), 0);
        }

        // Only the button for the current mode is on; 0 is reverb and 2 is EQ.
        EXPECT_EQ (e.reverbButton.getToggleState(), mode == 0.0f);
        EXPECT_EQ (e.eqButton.getToggleState(), mode == 2.0f);
    }

    // Defaults to 1/6 octave; eqSmooth at 1 switches the title to 1/3.
    EXPECT_EQ (e.smoothButton.getTitle(), "Smoothing 1/6 octave");
    setParameter ("eqSmooth", 1.0f);
    editor->timerCallback();
    EXPECT_EQ (e.smoothButton.getTitle(), "Smoothing 1/3 octave");
}
} // namespace
} // namespace editortest
