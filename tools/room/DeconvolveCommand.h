#pragma once

#include <juce_core/juce_core.h>

#include <ostream>

// ekkora-room deconvolve RECORDING.wav SWEEP.wav OUT.wav: the impulse response in a recording of the
// sweep, harmonic distortion products cut off, trimmed at its noise floor, written as 32-bit float WAVE
// (stereo for a stereo recording). Returns an exit code. Message thread.
int runDeconvolveCommand (const juce::StringArray& args, std::ostream& out, std::ostream& errors);

juce::String deconvolveUsage();
