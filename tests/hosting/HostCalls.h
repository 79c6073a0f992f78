#pragma once

#include "ProjectTools.h"

#include <juce_audio_processors/juce_audio_processors.h>

// The calls a JUCE-based host makes on a plug-in, made the way such a host makes them.
namespace hosting
{
// A transport at a fixed tempo, which the renderer's --bpm matches.
class FixedTempo : public juce::AudioPlayHead
{
public:
    explicit FixedTempo (double bpmToReport) : bpm (bpmToReport) {}
    juce::Optional<PositionInfo> getPosition() const override;

private:
    double bpm;
};

// Restores the state the program saves for the session, wrapped as the plug-in's format keeps it.
// Host's message thread.
bool restoreSession (juce::AudioPluginInstance&, const Session&, juce::String& error);

// One block, under the processor's callback lock as JUCE's AudioProcessorPlayer holds it (the LV2 host
// takes the same lock to restore a state while audio runs). Audio thread.
void processAsHost (juce::AudioPluginInstance&, juce::AudioBuffer<float>& block, juce::MidiBuffer& midi);
} // namespace hosting
