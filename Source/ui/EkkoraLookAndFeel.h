#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// Draws every button as a glass or accent pill and every rotary slider as the knob of the style.
// Set the component property "bipolar" on a slider to draw its value arc from the centre.
class EkkoraLookAndFeel : public juce::LookAndFeel_V4
{
public:
    EkkoraLookAndFeel();

    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour& backgroundColour,
                               bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;
    void drawButtonText (juce::Graphics&, juce::TextButton&,
                         bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;
    void drawRotarySlider (juce::Graphics&, int x, int y, int width, int height, float sliderPos,
                           float rotaryStartAngle, float rotaryEndAngle, juce::Slider&) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (EkkoraLookAndFeel)
};
