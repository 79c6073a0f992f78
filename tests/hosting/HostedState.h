#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

// What a host stores for a plug-in is the plug-in's own state inside the format's wrapping: for a
// VST3, JUCE's host keeps the component state in its "VST3PluginState" XML; for an LV2, a Turtle state
// whose "StateString" property holds the plug-in's state in base64. These make such a host state from
// the plug-in's own state bytes, so that a state saved by the program itself can be restored through
// the host as a session would be. Host's message thread.
namespace hosting
{
// Returns the host state, or an empty block if the plug-in's current host state has no place for it.
juce::MemoryBlock hostStateFor (juce::AudioPluginInstance&, const juce::MemoryBlock& pluginState);
} // namespace hosting
