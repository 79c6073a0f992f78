#pragma once

#include <juce_core/juce_core.h>

#include <ostream>

// ekkora-room capture OUT.ekkora [--device NAME] [--tail S] [sweep options] [--name NAME] [--type T]:
// plays the sweep on the default audio output (or the named device), records the default input,
// deconvolves the recording and writes the room, as sweep + deconvolve + make would. Refuses when no
// device can both play and record. Returns an exit code. Message thread.
int runCaptureCommand (const juce::StringArray& args, std::ostream& out, std::ostream& errors);

juce::String captureUsage();
