#include "Knob.h"

#include "ui/Style.h"

namespace
{
// The caption as a screen reader should say it: "PRE-DELAY" would be spelled out letter by letter.
juce::String spokenName (const juce::String& caption)
{
    return caption.substring (0, 1) + caption.substring (1).toLowerCase();
}
} // namespace

Knob::Knob (juce::AudioProcessorValueTreeState& state, const juce::String& id, const juce::String& labelText,
            bool bipolar)
    : label (labelText), param (state.getParameter (id))
{
    slider.setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);
    slider.setTextBoxStyle (juce::Slider::NoTextBox, false, 0, 0);
    // 270 degrees clockwise, from the lower left to the lower right.
    slider.setRotaryParameters (1.25f * juce::MathConstants<float>::pi, 2.75f * juce::MathConstants<float>::pi, true);
    slider.getProperties().set ("bipolar", bipolar);
    slider.onValueChange = [this] { repaint(); };
    slider.setWantsKeyboardFocus (true);
    slider.addKeyListener (&keys);
    slider.setTitle (spokenName (label));
    addAndMakeVisible (slider);

    if (param != nullptr)
        attachment = std::make_unique<juce::AudioProcessorValueTreeState::SliderAttachment> (state, id, slider);
}

// The keys and the attachment go first (reverse member order), while the slider they serve still exists.
Knob::~Knob()
{
    slider.removeKeyListener (&keys);
}

// The knob is only a frame around its slider; screen readers go straight to the slider.
std::unique_ptr<juce::AccessibilityHandler> Knob::createAccessibilityHandler()
{
    return createIgnoredAccessibilityHandler (*this);
}

int Knob::textStripHeight() const { return juce::jmin (getHeight(), 36); }

void Knob::resized()
{
    const auto top = getHeight() - textStripHeight();
    const auto side = juce::jmin (top, getWidth());
    slider.setBounds ((getWidth() - side) / 2, (top - side) / 2, side, side);
}

void Knob::paint (juce::Graphics& g)
{
    const auto width = (float) getWidth();
    const auto strip = (float) textStripHeight();
    const auto top = (float) getHeight() - strip;
    const auto captionHeight = juce::jmin ((float) getHeight(), 17.0f);

    g.setColour (ek::dim);
    g.setFont (ek::text (11.0f, true).withExtraKerningFactor (0.16f));
    g.drawText (label, juce::Rectangle<float> (0.0f, top, width, captionHeight), juce::Justification::centred, true);

    g.setColour (ek::fg);
    g.setFont (ek::text (13.5f, true));
    g.drawText (param != nullptr ? param->getCurrentValueAsText() : juce::String(),
                juce::Rectangle<float> (0.0f, top + captionHeight, width, strip - captionHeight),
                juce::Justification::centred, true);
}
