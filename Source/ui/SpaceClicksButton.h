#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// Lets Space press a focused button, as Return already does: the framework's buttons answer Return
// only. Add one listener to any number of buttons (addKeyListener). Message thread only.
class SpaceClicksButton : public juce::KeyListener
{
public:
    bool keyPressed (const juce::KeyPress& key, juce::Component* originatingComponent) override;
};
