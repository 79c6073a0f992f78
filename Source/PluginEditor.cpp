#include "PluginEditor.h"

#include "PluginProcessor.h"

#include <vector>

EkkoraEditor::EkkoraEditor (EkkoraProcessor& p)
    : juce::AudioProcessorEditor (p),
      processor (p),
      display (p),
      mixKnob (p.apvts, "mix", "MIX", false),
      predelayKnob (p.apvts, "predelay", "PRE-DELAY", false),
      sizeKnob (p.apvts, "size", "SIZE", false),
      decayKnob (p.apvts, "decay", "DECAY", false),
      toneKnob (p.apvts, "tone", "TONE", true),
      widthKnob (p.apvts, "width", "WIDTH", false),
      divisionKnob (p.apvts, "division", "TIME", false),
      timeKnob (p.apvts, "timeMs", "TIME", false),
      feedbackKnob (p.apvts, "feedback", "FEEDBACK", false),
      roomKnob (p.apvts, "room", "ROOM", false),
      delayMixKnob (p.apvts, "mix", "MIX", false),
      delayToneKnob (p.apvts, "tone", "TONE", true),
      amountKnob (p.apvts, "eqAmount", "AMOUNT", true)
{
    setLookAndFeel (&lnf);
    addAndMakeVisible (display);
    addLibraryControls();
    addModeControls();
    addKnobs();
    // The link and community panels, and the registration with the link service, join here; until
    // then "Community" and "Link your phone" are laid out and drawn but open nothing.

    setSize (960, 600);
    scanLibrary();
    updateLinkButton();

    startTimer (50);
    // Right before the first paint: the room facts, the knobs and the mode buttons.
    timerCallback();
}

EkkoraEditor::~EkkoraEditor()
{
    list.setModel (nullptr);
    setLookAndFeel (nullptr);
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
}

void EkkoraEditor::addModeControls()
{
    int mode = 0;

    for (auto* button : { &reverbButton, &delayButton, &eqButton })
    {
        addAndMakeVisible (button);
        // The look follows the "mode" parameter, not the clicks.
        button->setClickingTogglesState (false);
        button->onClick = [this, mode] { selectMode (mode); };
        ++mode;
    }

    for (auto* button : { &syncButton, &linearButton })
    {
        addChildComponent (button);
        button->setClickingTogglesState (true);
    }

    syncAttachment = std::make_unique<juce::AudioProcessorValueTreeState::ButtonAttachment> (processor.apvts, "sync",
                                                                                             syncButton);
    linearAttachment = std::make_unique<juce::AudioProcessorValueTreeState::ButtonAttachment> (processor.apvts,
                                                                                               "eqLinear", linearButton);

    addChildComponent (smoothButton);
    smoothButton.onClick = [this] { flipSmoothing(); };
}

void EkkoraEditor::addKnobs()
{
    for (auto* knob : allKnobs())
        addChildComponent (knob);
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

int EkkoraEditor::currentMode() const
{
    return juce::roundToInt (rawValue ("mode"));
}

void EkkoraEditor::selectMode (int mode)
{
    if (auto* parameter = processor.apvts.getParameter ("mode"))
        parameter->setValueNotifyingHost (parameter->convertTo0to1 ((float) mode));
}

void EkkoraEditor::flipSmoothing()
{
    if (auto* parameter = processor.apvts.getParameter ("eqSmooth"))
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
    const int mode = currentMode();
    const bool sync = rawValue ("sync") > 0.5f;

    for (auto* knob : allKnobs())
        knob->setVisible (false);

    std::vector<Knob*> shown;

    if (mode == 0)
        shown = { &mixKnob, &predelayKnob, &sizeKnob, &decayKnob, &toneKnob, &widthKnob };
    else if (mode == 1)
        shown = { sync ? &divisionKnob : &timeKnob, &feedbackKnob, &roomKnob, &delayToneKnob, &delayMixKnob };
    else if (mode == 2)
        shown = { &amountKnob };

    const int area = getWidth() - 296;
    const int knobWidth = mode == 2 ? 150 : area / 6;
    int widthLeft = knobWidth * (int) shown.size();
    int x = 278 + (area - widthLeft) / 2;

    for (auto* knob : shown)
    {
        const int width = juce::jmin (widthLeft, knobWidth);
        knob->setBounds (x, 408, width, 146);
        knob->setVisible (true);
        x += width;
        widthLeft -= width;
    }

    syncButton.setVisible (mode == 1);
    linearButton.setVisible (mode == 2);
    smoothButton.setVisible (mode == 2);

    reverbButton.setToggleState (mode == 0, juce::dontSendNotification);
    delayButton.setToggleState (mode == 1, juce::dontSendNotification);
    eqButton.setToggleState (mode == 2, juce::dontSendNotification);
    updateSmoothButtonText();
}

void EkkoraEditor::updateSmoothButtonText()
{
    const juce::String text = rawValue ("eqSmooth") > 0.5f ? "1/3 oct" : "1/6 oct";

    if (smoothButton.getButtonText() != text)
    {
        smoothButton.setButtonText (text);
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
        repaint();
    }

    const int mode = currentMode();

    if (mode != lastMode || (mode == 1) != syncButton.isVisible())
    {
        lastMode = mode;
        layoutKnobs();
        repaint();

        if (mode != 0)
            display.repaint();

        return;
    }

    if (mode == 0)
        return;

    if (mode == 1)
    {
        if ((rawValue ("sync") > 0.5f) != divisionKnob.isVisible())
            layoutKnobs();
    }
    else
    {
        updateSmoothButtonText();
    }

    display.repaint();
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
    // Until the link service reports a linked phone, the button invites linking with the accent pill.
    const bool linked = false;
    const juce::String text = linked ? juce::String (juce::CharPointer_UTF8 ("Phone linked \xe2\x9c\x93"))
                                     : juce::String ("Link your phone");

    if (linkButton.getButtonText() != text)
    {
        linkButton.setButtonText (text);
        linkButton.repaint();
    }

    linkButton.setToggleState (! linked, juce::dontSendNotification);
}
