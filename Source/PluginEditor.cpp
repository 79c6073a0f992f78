#include "PluginEditor.h"

#include "processor/ParameterIds.h"
#include "PluginProcessor.h"

#include <vector>

EkkoraEditor::EkkoraEditor (EkkoraProcessor& p)
    : juce::AudioProcessorEditor (p),
      processor (p),
      display (p),
      mixKnob (p.apvts, ParameterIds::mix, "MIX", false),
      predelayKnob (p.apvts, ParameterIds::predelay, "PRE-DELAY", false),
      sizeKnob (p.apvts, ParameterIds::size, "SIZE", false),
      decayKnob (p.apvts, ParameterIds::decay, "DECAY", false),
      toneKnob (p.apvts, ParameterIds::tone, "TONE", true),
      widthKnob (p.apvts, ParameterIds::width, "WIDTH", false),
      divisionKnob (p.apvts, ParameterIds::division, "TIME", false),
      timeKnob (p.apvts, ParameterIds::timeMs, "TIME", false),
      feedbackKnob (p.apvts, ParameterIds::feedback, "FEEDBACK", false),
      roomKnob (p.apvts, ParameterIds::room, "ROOM", false),
      delayMixKnob (p.apvts, ParameterIds::mix, "MIX", false),
      delayToneKnob (p.apvts, ParameterIds::tone, "TONE", true),
      amountKnob (p.apvts, ParameterIds::eqAmount, "AMOUNT", true)
{
    setLookAndFeel (&lnf);
    addAndMakeVisible (display);
    addLibraryControls();
    addModeControls();
    addKnobs();
    setUpKeyboard();
    setUpAccessibility();
    addPanels();
    // A linked service syncs at once when a window opens, then every 30 s while one is open.
    link->addChangeListener (this);
    ++link->openViews;
    link->syncRequested = true;
    link->notify();

    setSize (960, 600);
    // One size only: a host is told the editor cannot be resized, and a window that holds it keeps it.
    setResizeLimits (960, 600, 960, 600);
    scanLibrary();
    updateLinkButton();

    startTimer (50);
    // Right before the first paint: the room facts, the knobs and the mode buttons.
    timerCallback();
}

EkkoraEditor::~EkkoraEditor()
{
    link->removeChangeListener (this);
    --link->openViews;
    list.setModel (nullptr);
    setLookAndFeel (nullptr);
}

void EkkoraEditor::parentHierarchyChanged()
{
    fixedWindowSize.attach();
}

void EkkoraEditor::addLibraryControls()
{
    list.setModel (this);
    list.setRowHeight (54);
    list.setColour (juce::ListBox::backgroundColourId, juce::Colours::transparentBlack);
    addAndMakeVisible (list);

    for (auto* button : { &openButton, &folderButton, &linkButton, &communityButton })
        addAndMakeVisible (button);

    openButton.onClick = [this] { openFile(); };
    folderButton.onClick = [this] { revealLibrary(); };
    linkButton.onClick = [this] { openPanel (linkPanel); };
    communityButton.onClick = [this] { openPanel (communityPanel); };
}

// Added last, so that an open panel lies above every control; Tab stays inside it while it is open.
void EkkoraEditor::addPanels()
{
    for (auto* panel : panels())
    {
        addChildComponent (panel);
        panel->setFocusContainerType (juce::Component::FocusContainerType::keyboardFocusContainer);
    }

    linkPanel.onClose = [this] { closePanel (linkPanel); };
    communityPanel.onClose = [this] { closePanel (communityPanel); };
    communityPanel.onLinkPhone = [this] { openPanel (linkPanel); };
}

std::array<juce::Component*, 2> EkkoraEditor::panels()
{
    return { &linkPanel, &communityPanel };
}

void EkkoraEditor::openPanel (juce::Component& panel)
{
    rememberFocusOutsidePanels();

    // One panel at a time.
    for (auto* other : panels())
        if (other != &panel)
            other->setVisible (false);

    panel.setBounds (getLocalBounds());
    panel.setVisible (true);
    panel.toFront (true);
}

// A panel opened from another one gives the keyboard back to what had it before the first.
void EkkoraEditor::rememberFocusOutsidePanels()
{
    auto* focused = juce::Component::getCurrentlyFocusedComponent();

    if (focused == nullptr || ! isParentOf (focused))
        return;

    for (auto* panel : panels())
        if (panel->isParentOf (focused))
            return;

    focusBeforePanel = focused;
}

void EkkoraEditor::closePanel (juce::Component& panel)
{
    panel.setVisible (false);

    if (focusBeforePanel != nullptr && focusBeforePanel->isShowing())
        focusBeforePanel->grabKeyboardFocus();
}

// An open panel keeps the keyboard, else the first control of the window takes it.
void EkkoraEditor::focusFirstControl()
{
    for (auto* panel : panels())
    {
        if (panel->isVisible())
        {
            panel->grabKeyboardFocus();
            return;
        }
    }

    grabKeyboardFocus();
}

void EkkoraEditor::addModeControls()
{
    const std::pair<juce::TextButton*, Mode> modeButtons[] = { { &reverbButton, Mode::reverb },
                                                               { &delayButton, Mode::delay },
                                                               { &eqButton, Mode::eq } };

    for (auto [button, mode] : modeButtons)
    {
        addAndMakeVisible (button);
        // The look follows the "mode" parameter, not the clicks.
        button->setClickingTogglesState (false);
        button->onClick = [this, mode = mode] { processor.setModeNotifyingHost (mode); };
    }

    for (auto* button : { &syncButton, &linearButton })
    {
        addChildComponent (button);
        button->setClickingTogglesState (true);
    }

    syncAttachment = std::make_unique<juce::AudioProcessorValueTreeState::ButtonAttachment> (processor.apvts, ParameterIds::sync,
                                                                                             syncButton);
    linearAttachment = std::make_unique<juce::AudioProcessorValueTreeState::ButtonAttachment> (processor.apvts,
                                                                                               ParameterIds::eqLinear, linearButton);

    addChildComponent (smoothButton);
    smoothButton.onClick = [this] { flipSmoothing(); };
}

void EkkoraEditor::addKnobs()
{
    for (auto* knob : allKnobs())
        addChildComponent (knob);
}

// Tab runs through the mode row, the knobs of the mode (numbered as layoutKnobs lays them out), the
// list and its four buttons; Space presses a button as Return does.
void EkkoraEditor::setUpKeyboard()
{
    int order = 1;

    for (auto* button : { &reverbButton, &delayButton, &eqButton, &linearButton, &smoothButton, &syncButton })
        button->setExplicitFocusOrder (order++);

    list.setExplicitFocusOrder (30);
    order = 31;

    for (auto* button : { &communityButton, &linkButton, &openButton, &folderButton })
        button->setExplicitFocusOrder (order++);

    for (auto* button : { &reverbButton, &delayButton, &eqButton, &linearButton, &smoothButton, &syncButton,
                          &communityButton, &linkButton, &openButton, &folderButton })
        button->addKeyListener (&spaceClicks);

    addChildComponent (focusRing);
    focusRing.onChange = [this] { keyboardFocusMoved(); };
}

// What screen readers announce: buttons by their texts, the knobs by their captions (Knob), the rows
// by getNameForRow; the mode buttons as one choice of three, showing which is chosen.
void EkkoraEditor::setUpAccessibility()
{
    setTitle ("Ekkora");
    list.setTitle ("Your rooms");

    for (auto* button : { &reverbButton, &delayButton, &eqButton })
    {
        button->setRadioGroupId (1);
        button->setToggleable (true);
    }
}

// The list marks its selected row itself; reaching it from the keyboard selects the loaded room's row
// (or the first), so that Return has something to load.
void EkkoraEditor::keyboardFocusMoved()
{
    if (focusRing.showsFocusOf (list) && list.getSelectedRow() < 0 && ! entries.isEmpty())
        list.selectRow (juce::jmax (0, activeRow()));

    list.repaint();
}

std::array<Knob*, 13> EkkoraEditor::allKnobs()
{
    return { &mixKnob,      &predelayKnob, &sizeKnob, &decayKnob,    &toneKnob,      &widthKnob, &divisionKnob,
             &timeKnob,     &feedbackKnob, &roomKnob, &delayMixKnob, &delayToneKnob, &amountKnob };
}

float EkkoraEditor::rawValue (const char* parameterId) const
{
    if (const auto* value = processor.apvts.getRawParameterValue (parameterId))
        return value->load();

    return 0.0f;
}

Mode EkkoraEditor::currentMode() const
{
    return modeOfValue (rawValue (ParameterIds::mode));
}

void EkkoraEditor::flipSmoothing()
{
    if (auto* parameter = processor.apvts.getParameter (ParameterIds::eqSmooth))
        parameter->setValueNotifyingHost (parameter->getValue() > 0.5f ? 0.0f : 1.0f);
}

void EkkoraEditor::resized()
{
    const int width = getWidth(), height = getHeight();

    list.setBounds (10, 118, 242, height - 314);
    communityButton.setBounds (16, height - 186, 232, 38);
    linkButton.setBounds (16, height - 140, 232, 38);
    openButton.setBounds (16, height - 94, 112, 38);
    folderButton.setBounds (136, height - 94, 112, 38);
    layoutModeRow();
    display.setBounds (278, 134, width - 296, 266);

    for (auto* panel : panels())
        panel->setBounds (getLocalBounds());

    layoutKnobs();
}

void EkkoraEditor::layoutModeRow()
{
    juce::Rectangle<int> row (278, 90, getWidth() - 296, 34);

    for (auto* button : { &reverbButton, &delayButton, &eqButton })
        button->setBounds (row.removeFromLeft (juce::jmin (104, row.getWidth())).withTrimmedRight (6));

    syncButton.setBounds (row.removeFromRight (juce::jmin (90, row.getWidth())));
    smoothButton.setBounds (row.removeFromRight (juce::jmin (100, row.getWidth())));
    row.removeFromRight (juce::jmin (8, row.getWidth()));
    const auto linear = row.removeFromRight (juce::jmin (140, row.getWidth()));
    // Kept beside the smoothing switch rather than where the cut leaves it.
    linearButton.setBounds (linear.withX (smoothButton.getX() - 148));
}

void EkkoraEditor::layoutKnobs()
{
    const auto mode = currentMode();
    const bool sync = rawValue (ParameterIds::sync) > 0.5f;

    for (auto* knob : allKnobs())
        knob->setVisible (false);

    std::vector<Knob*> shown;

    if (mode == Mode::reverb)
        shown = { &mixKnob, &predelayKnob, &sizeKnob, &decayKnob, &toneKnob, &widthKnob };
    else if (mode == Mode::delay)
        shown = { sync ? &divisionKnob : &timeKnob, &feedbackKnob, &roomKnob, &delayToneKnob, &delayMixKnob };
    else
        shown = { &amountKnob };

    const int area = getWidth() - 296;
    const int knobWidth = mode == Mode::eq ? 150 : area / 6;
    int widthLeft = knobWidth * (int) shown.size();
    int x = 278 + (area - widthLeft) / 2;

    // Tab reaches the knobs after the mode row (setUpKeyboard), from left to right.
    int order = 10;

    for (auto* knob : shown)
    {
        const int width = juce::jmin (widthLeft, knobWidth);
        knob->setBounds (x, 408, width, 146);
        knob->setVisible (true);
        knob->setExplicitFocusOrder (order++);
        x += width;
        widthLeft -= width;
    }

    syncButton.setVisible (mode == Mode::delay);
    linearButton.setVisible (mode == Mode::eq);
    smoothButton.setVisible (mode == Mode::eq);

    reverbButton.setToggleState (mode == Mode::reverb, juce::dontSendNotification);
    delayButton.setToggleState (mode == Mode::delay, juce::dontSendNotification);
    eqButton.setToggleState (mode == Mode::eq, juce::dontSendNotification);
    updateSmoothButtonText();
}

void EkkoraEditor::updateSmoothButtonText()
{
    const juce::String text = rawValue (ParameterIds::eqSmooth) > 0.5f ? "1/3 oct" : "1/6 oct";

    // A screen reader says what the switch is for, not only its setting.
    if (smoothButton.getButtonText() != text || smoothButton.getTitle().isEmpty())
    {
        smoothButton.setButtonText (text);
        smoothButton.setTitle ("Smoothing " + text.replace ("oct", "octave"));
        smoothButton.repaint();
    }
}

void EkkoraEditor::timerCallback()
{
    const int version = processor.viewVersion.load();

    if (version != lastViewVersion)
    {
        copyRoomFacts();
        lastViewVersion = version;
        revealActiveRow();
        repaint();
    }

    const auto mode = currentMode();

    if (static_cast<int> (mode) != lastMode || (mode == Mode::delay) != syncButton.isVisible())
    {
        lastMode = static_cast<int> (mode);
        layoutKnobs();
        repaint();
        display.refresh();
        return;
    }

    if (mode == Mode::reverb)
        return;

    if (mode == Mode::delay)
    {
        if ((rawValue (ParameterIds::sync) > 0.5f) != divisionKnob.isVisible())
            layoutKnobs();
    }
    else
    {
        updateSmoothButtonText();
    }

    // Only what changed is painted: tempo, time, feedback and amount stay as current as a repaint
    // on every tick kept them, without the cost of one.
    display.refresh();
}

void EkkoraEditor::copyRoomFacts()
{
    EkkoraProcessor::View copy;

    {
        const juce::ScopedLock lock (processor.viewLock);
        copy = processor.view;
    }

    // The old strings and vectors are freed here, outside the lock.
    display.view = std::move (copy);
}

void EkkoraEditor::updateLinkButton()
{
    // Until a phone is linked, the button invites linking with the accent pill.
    const bool linked = link->getStatus().linked;
    const juce::String text = linked ? juce::String (juce::CharPointer_UTF8 ("Phone linked \xe2\x9c\x93"))
                                     : juce::String ("Link your phone");

    if (linkButton.getButtonText() != text)
    {
        linkButton.setButtonText (text);
        linkButton.repaint();
    }

    linkButton.setToggleState (! linked, juce::dontSendNotification);
}
