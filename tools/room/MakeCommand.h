#pragma once

#include <juce_core/juce_core.h>

#include <ostream>

// ekkora-room make IR.wav OUT.ekkora [--name NAME] [--type reverb|delay|eq]: what the window's import
// does, to a chosen file (replaced when it exists). Prints one line about the room on out. Returns an
// exit code. Message thread.
int runMakeCommand (const juce::StringArray& args, std::ostream& out, std::ostream& errors);

juce::String makeUsage();
