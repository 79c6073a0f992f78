#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

class EkkoraProcessor;

// The window's content: a fixed 960 x 600 view of the processor.
class EkkoraEditor : public juce::AudioProcessorEditor
{
public:
    explicit EkkoraEditor (EkkoraProcessor&);
    ~EkkoraEditor() override;

    void paint (juce::Graphics&) override;

private:
    EkkoraProcessor& processor;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (EkkoraEditor)
};
