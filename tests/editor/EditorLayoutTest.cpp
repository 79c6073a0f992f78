/*
 * Pins down the editor's fixed layout. It checks the exact bounds of the library column, the mode
 * row and the display, and the centred knob row for each mode. It also checks each knob's
 * parameter binding, caption, bipolar flag and value text, and the texts of the library buttons.
 * Mode changes reach the layout only through a hand-called timerCallback.
 */
#include "EditorFixture.h"

namespace editortest
{
namespace
{
using EditorLayoutTest = EditorTest;

TEST_F (EditorLayoutTest, ControlsSitWhereTheWindowPlacesThem)
{
    setParameter ("mode", 2.0f); // every switch of the mode row laid out and visible
    openEditor();
    // The window is a fixed 960 by 600 and cannot be resized.
    EXPECT_EQ (editor->getBounds(), juce::Rectangle<int> (0, 0, 960, 600));
    EXPECT_FALSE (editor->isResizable());

    // The mode buttons are 98 wide with 6 pixel gaps (278, 382, 486). The display runs from 278 to
    // 942, and the sync button ends at that same right edge (852 + 90). In the library column,
    // Open file and Show folder split 16 to 248 with an 8 pixel gap.
    const struct
    {
        juce::Component* component;
        juce::Rectangle<int> bounds;
    } cases[] = {
        { &editor->list, { 10, 118, 242, 286 } },          { &editor->communityButton, { 16, 414, 232, 38 } },
        { &editor->linkButton, { 16, 460, 232, 38 } },     { &editor->openButton, { 16, 506, 112, 38 } },
        { &editor->folderButton, { 136, 506, 112, 38 } },  { &editor->reverbButton, { 278, 90, 98, 34 } },
        { &editor->delayButton, { 382, 90, 98, 34 } },     { &editor->eqButton, { 486, 90, 98, 34 } },
        { &editor->syncButton, { 852, 90, 90, 34 } },      { &editor->smoothButton, { 752, 90, 100, 34 } },
        { &editor->linearButton, { 604, 90, 140, 34 } },   { &editor->display, { 278, 134, 664, 266 } },
    };

    for (const auto& c : cases)
        EXPECT_EQ (c.component->getBounds(), c.bounds) << c.component->getName();

    EXPECT_EQ (editor->list.getRowHeight(), 54);
}

TEST_F (EditorLayoutTest, KnobsOfEachModeAreCentredInARow)
{
    // Each row is centred in the display's 664 pixel width. Six knobs of 110 leave (664 - 660) / 2
    // = 2, so the row starts at 280. Five leave 57, giving 335. The single 150 wide EQ knob leaves
    // 257, giving 535.
    const struct
    {
        int mode;
        std::vector<int> xs;
        int width;
    } cases[] = {
        { 0, { 280, 390, 500, 610, 720, 830 }, 110 },
        { 1, { 335, 445, 555, 665, 775 }, 110 },
        { 2, { 535 }, 150 },
    };

    openEditor();

    for (const auto& c : cases)
    {
        setParameter ("mode", (float) c.mode);
        editor->timerCallback();
        std::vector<int> xs;

        for (auto* child : editor->getChildren())
        {
            // Only visible knobs count, so the knobs of the other modes are skipped.
            if (auto* knob = dynamic_cast<Knob*> (child); knob != nullptr && knob->isVisible())
            {
                xs.push_back (knob->getX());
                EXPECT_EQ (knob->getY(), 408);
                EXPECT_EQ (knob->getWidth(), c.width);
                EXPECT_EQ (knob->getHeight(), 146);
            }
        }

        // Sorting makes the check independent of the order of the children.
        std::sort (xs.begin(), xs.end());
        EXPECT_EQ (xs, c.xs) << "mode " << c.mode;
    }
}

TEST_F (EditorLayoutTest, EachKnobShowsItsParameterWithItsCaption)
{
    // Set before the editor opens, so the knobs must show these values from construction onwards.
    setParameter ("mix", 40.0f);
    setParameter ("timeMs", 350.0f);
    setParameter ("division", 4.0f);
    setParameter ("eqAmount", 40.0f);
    setParameter ("tone", -40.0f);
    openEditor();

    const struct
    {
        // Tone and the EQ amount are flagged bipolar through a slider property; all other knobs
        // are not.
        Knob* knob;
        const char* id;
        const char* label;
        bool bipolar;
    } cases[] = {
        { &editor->mixKnob, "mix", "MIX", false },           { &editor->predelayKnob, "predelay", "PRE-DELAY", false },
        { &editor->sizeKnob, "size", "SIZE", false },        { &editor->decayKnob, "decay", "DECAY", false },
        { &editor->toneKnob, "tone", "TONE", true },         { &editor->widthKnob, "width", "WIDTH", false },
        { &editor->divisionKnob, "division", "TIME", false }, { &editor->timeKnob, "timeMs", "TIME", false },
        { &editor->feedbackKnob, "feedback", "FEEDBACK", false }, { &editor->roomKnob, "room", "ROOM", false },
        { &editor->delayMixKnob, "mix", "MIX", false },      { &editor->delayToneKnob, "tone", "TONE", true },
        { &editor->amountKnob, "eqAmount", "AMOUNT", true },
    };

    for (const auto& c : cases)
    {
        ASSERT_NE (c.knob->param, nullptr) << c.id;
        EXPECT_EQ (c.knob->param->paramID, c.id);
        EXPECT_EQ (c.knob->label, c.label);
        EXPECT_EQ ((bool) c.knob->slider.getProperties()["bipolar"], c.bipolar) << c.id;
    }

    const struct
    {
        Knob* knob;
        const char* text;
    } texts[] = {
        { &editor->mixKnob, "40%" },     { &editor->delayMixKnob, "40%" }, { &editor->timeKnob, "350 ms" },
        { &editor->amountKnob, "+40" },  { &editor->divisionKnob, processor->divisionNames[4].toRawUTF8() },
    };

    for (const auto& t : texts)
        EXPECT_EQ (t.knob->param->getCurrentValueAsText(), t.text) << t.knob->param->paramID;

    // The slider holds the parameter in its own units, so 40 rather than a normalised 0.4.
    EXPECT_EQ (editor->mixKnob.slider.getValue(), 40.0);
}

TEST_F (EditorLayoutTest, UnlinkedPhoneButtonInvitesWithTheAccentPill)
{
    openEditor();

    EXPECT_EQ (editor->linkButton.getButtonText(), "Link your phone");
    // With no phone linked, the link button is toggled on; by the test's name, that is the accent
    // pill.
    EXPECT_TRUE (editor->linkButton.getToggleState());
    EXPECT_EQ (editor->communityButton.getButtonText(), "Community");
    EXPECT_EQ (editor->openButton.getButtonText(), "Open file");
    EXPECT_EQ (editor->folderButton.getButtonText(), "Show folder");
}
} // namespace
} // namespace editortest
