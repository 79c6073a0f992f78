/*
 * Host-side calls for the tests: a fixed-tempo playing transport, a session restore wrapped in the
 * format's host state, and processBlock under the callback lock.
 */
#include "HostCalls.h"

#include "HostedState.h"

namespace hosting
{
juce::Optional<juce::AudioPlayHead::PositionInfo> FixedTempo::getPosition() const
{
    PositionInfo position;
    position.setBpm (bpm);
    position.setIsPlaying (true);
    return position;
}

bool restoreSession (juce::AudioPluginInstance& plugin, const Session& session, juce::String& error)
{
    juce::MemoryBlock saved;

    if (! savedState (session, saved, error))
        return false;

    const auto hostState = hostStateFor (plugin, saved);

    // An empty wrapping is refused rather than handed to the plug-in.
    if (hostState.isEmpty())
    {
        error = "the plug-in's host state has no place for the program's state";
        return false;
    }

    plugin.setStateInformation (hostState.getData(), (int) hostState.getSize());
    return true;
}

void processAsHost (juce::AudioPluginInstance& plugin, juce::AudioBuffer<float>& block, juce::MidiBuffer& midi)
{
    const juce::ScopedLock lock (plugin.getCallbackLock());
    plugin.processBlock (block, midi);
}
} // namespace hosting
