#pragma once

#include "KnobKeys.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>

// A rotary control tied to one parameter by ID, with its caption and the parameter's own value text
// drawn beneath it. The rotary itself is drawn by the look-and-feel, which reads the slider's
// "bipolar" property to draw the value arc from the centre instead of from the start. The slider takes
// the keyboard focus and turns with the keys (KnobKeys); screen readers meet the slider itself, named
// by the caption and valued by the parameter's own text. Message thread only.
class Knob : public juce::Component
{
public:
    Knob (juce::AudioProcessorValueTreeState& state, const juce::String& id, const juce::String& label, bool bipolar);
    ~Knob() override;

    void paint (juce::Graphics&) override;
    void resized() override;

    juce::Slider slider;
    juce::String label;
    // Null when the state has no parameter with the knob's ID; the knob then stays unattached.
    juce::RangedAudioParameter* param = nullptr;
    std::unique_ptr<juce::AudioProcessorValueTreeState::SliderAttachment> attachment;
    KnobKeys keys { slider };

private:
    std::unique_ptr<juce::AccessibilityHandler> createAccessibilityHandler() override;

    // The caption and the value text share this band at the bottom; the slider gets the square above.
    int textStripHeight() const;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Knob)
};
