#pragma once

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_core/juce_core.h>

// The project's own programs, run as child processes: the host links no part of the program, so the
// states it restores and the renders it compares with come from the program's own code.
namespace hosting
{
// A way of playing a room: a starter room and parameter settings ("mix=60") in the parameters' own
// units, applied in order before the room is loaded.
struct Session
{
    juce::String starter;
    juce::StringArray settings;
};

// The state the program saves for the session, made by the state writer beside this test.
bool savedState (const Session&, juce::MemoryBlock& state, juce::String& error);

// The session's render of input at 48 kHz by ekkora-render: blocks of blockSize, a play head at bpm,
// the latency cut from the front and the tail added.
bool renderWithTool (const Session&, const juce::AudioBuffer<float>& input, int blockSize, double bpm,
                     juce::AudioBuffer<float>& output, juce::String& error);
} // namespace hosting
