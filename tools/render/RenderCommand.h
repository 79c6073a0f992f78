#pragma once

#include <juce_core/juce_core.h>

#include <ostream>

// Runs one ekkora-render command (arguments without the program name) and returns its exit code:
// 0 when the output file was written, 2 for a command that asks for something impossible, 1 when a
// file or the render failed. Every failure writes one line to errors. Message thread.
int runRenderCommand (const juce::StringArray& args, std::ostream& errors);
