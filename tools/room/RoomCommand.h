#pragma once

#include <juce_core/juce_core.h>

#include <ostream>

// Runs one ekkora-room command (arguments without the program name): inspect, make, sweep, deconvolve
// or capture, or --help for the program or for any command. Results go to out, failures as one line
// to errors. Returns the exit code: 0 done, 1 a file, device or step failed, 2 wrong usage.
// Message thread.
int runRoomCommand (const juce::StringArray& args, std::ostream& out, std::ostream& errors);
