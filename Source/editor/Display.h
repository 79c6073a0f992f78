#pragma once

#include "PluginProcessor.h"

#include <juce_gui_basics/juce_gui_basics.h>

// The large glass panel that shows the loaded room the way the current mode uses it: its decay in
// Reverb, its first reflections stretched to the delay time in Delay, its tone curve in EQ.
// A pure view: no children, no input. Everything is drawn from its own copy of the room facts and
// from the parameters and tempo read at paint time; nothing is cached between paints.
// Message thread only.
class Display : public juce::Component
{
public:
    explicit Display (EkkoraProcessor&);
    ~Display() override;

    void paint (juce::Graphics&) override;

    // The editor's copy of the processor's room facts; only the editor writes it, on a new viewVersion.
    EkkoraProcessor::View view;

private:
    EkkoraProcessor& processor;

    float raw (const char* parameterID) const;
    void paintFrame (juce::Graphics&) const;
    void paintEmptyState (juce::Graphics&) const;
    void paintReverb (juce::Graphics&) const;
    void paintDelay (juce::Graphics&) const;
    void paintEq (juce::Graphics&) const;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Display)
};
