#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

// A saved "PARAMS" tree made safe to hand to the parameters: every value of a known parameter becomes a
// finite number within that parameter's range. A value that is not a finite number ("nan", "inf",
// text, nothing) takes the parameter's default, and so does a parameter the tree leaves out; a number
// outside the range is held at its nearer end. Each parameter keeps one entry, the last "PARAM" that
// names it; other entries naming it are dropped.
// Saved states come from hosts, files and other machines, and the framework would otherwise pass a
// NaN on to the parameter, where it never settles in a control and reaches the audio thread.
// Any thread.
juce::ValueTree sanitisedParameterState (const juce::ValueTree& saved, juce::AudioProcessorValueTreeState& parameters);
