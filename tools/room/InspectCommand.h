#pragma once

#include <juce_core/juce_core.h>

#include <ostream>

// ekkora-room inspect ROOM.ekkora [--json]: prints the room's stored metadata beside a fresh analysis of
// its audio, differences marked, as text or as one JSON object on out. Returns an exit code.
// Message thread.
int runInspectCommand (const juce::StringArray& args, std::ostream& out, std::ostream& errors);

juce::String inspectUsage();
