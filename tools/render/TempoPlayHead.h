#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

// A transport that plays from the start at a fixed tempo, as a host would report it while bouncing.
class TempoPlayHead : public juce::AudioPlayHead
{
public:
    TempoPlayHead (double bpm, double sampleRate);

    // Moves the transport to the first sample of the next block.
    void setPosition (juce::int64 samplesFromStart);

    juce::Optional<PositionInfo> getPosition() const override;

private:
    double bpm, sampleRate;
    juce::int64 position = 0;
};
