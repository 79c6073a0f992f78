#pragma once

#include <juce_core/juce_core.h>

#include <ostream>

// ekkora-room sweep OUT.wav [--rate HZ] [--seconds S] [--from HZ] [--to HZ]: writes the exponential sine
// sweep, faded in and out, as a mono 32-bit float WAVE file to play in a space. Returns an exit code.
// Message thread.
int runSweepCommand (const juce::StringArray& args, std::ostream& out, std::ostream& errors);

juce::String sweepUsage();
