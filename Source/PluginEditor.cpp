#include "PluginEditor.h"
#include "PluginProcessor.h"

EkkoraEditor::EkkoraEditor (EkkoraProcessor& p)
    : juce::AudioProcessorEditor (p), processor (p)
{
    setSize (960, 600);
}

EkkoraEditor::~EkkoraEditor() = default;

void EkkoraEditor::paint (juce::Graphics& g)
{
    const auto bounds = getLocalBounds().toFloat();
    g.setGradientFill (juce::ColourGradient (juce::Colour (0xff120d1c), bounds.getTopLeft(),
                                             juce::Colour (0xff05040a), bounds.getBottomRight(), false));
    g.fillAll();

    g.setColour (juce::Colours::white.withAlpha (0.92f));
    g.setFont (juce::Font (34.0f, juce::Font::bold));
    g.drawText ("Ekkora", bounds.withTrimmedTop (220.0f).withHeight (44.0f), juce::Justification::centred);

    g.setColour (juce::Colours::white.withAlpha (0.55f));
    g.setFont (juce::Font (15.0f));
    g.drawText (processor.getName() + " " + JucePlugin_VersionString,
                bounds.withTrimmedTop (270.0f).withHeight (24.0f), juce::Justification::centred);
}
