#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// Turns a knob from the keyboard: the arrow keys step it by a hundredth of its travel (a thousandth
// with Shift), Page Up and Page Down by a tenth, Home and End take it to its ends. Steps follow the
// knob's travel, as dragging does, so a skewed range turns evenly; a parameter with steps of its own
// (a choice) moves by at least one of them. Each key is one complete change for the host. Keys with
// other modifiers are left to the host's and the system's shortcuts. Listens to the knob's slider.
// Message thread only.
class KnobKeys : public juce::KeyListener
{
public:
    explicit KnobKeys (juce::Slider& slider);

    bool keyPressed (const juce::KeyPress& key, juce::Component* originatingComponent) override;

private:
    double valueAfter (double step) const;

    juce::Slider& slider;
};
