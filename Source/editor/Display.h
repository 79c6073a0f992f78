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

    // Repaints when the mode, or a parameter or the tempo that the current view draws, differs from
    // what it last asked to paint, and returns whether it did. The editor polls this rather than
    // repainting every tick: an idle window then costs next to nothing. New room facts are the
    // editor's to announce (it repaints itself when it copies them).
    bool refresh();

    // The editor's copy of the processor's room facts; only the editor writes it, on a new viewVersion.
    EkkoraProcessor::View view;

private:
    // Everything besides the room facts that a paint reads; fields the current view does not draw
    // stay at their defaults, so that changing them repaints nothing.
    struct DrawnValues
    {
        bool hasRoom = false;
        int mode = -1, division = -1;
        bool sync = false;
        float timeMs = 0.0f, feedback = 0.0f, eqAmount = 0.0f;
        double bpm = 0.0;

        bool operator== (const DrawnValues&) const;
    };

    EkkoraProcessor& processor;
    DrawnValues lastDrawn;

    DrawnValues drawnValues() const;
    float raw (const char* parameterID) const;
    void paintFrame (juce::Graphics&) const;
    void paintEmptyState (juce::Graphics&) const;
    void paintReverb (juce::Graphics&) const;
    void paintDelay (juce::Graphics&) const;
    void paintEq (juce::Graphics&) const;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Display)
};
