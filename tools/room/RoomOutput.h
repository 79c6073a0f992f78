#pragma once

#include "CommandLine.h"

#include "rooms/RoomMaking.h"

#include <ostream>

// The options that name and type a room the tool makes.
juce::StringArray roomOptionNames();

// --name and --type over the origin's own. Fails with one sentence for a type that is not a mode.
bool applyRoomOptions (const CommandLine& line, RoomOrigin& origin, juce::String& error);

// Writes the room file, replacing one of that name, and prints what it holds as the program reads it
// back ("Wrote kitchen.ekkora: "kitchen", reverb, grade B, rt60_mid 0.85 s, INR 52.3 dB at mid
// frequencies.") on out. Returns an exit code.
int writeRoomFile (const juce::MemoryBlock& room, const juce::File& file, std::ostream& out, std::ostream& errors);

// A path given on the command line, relative to the working folder.
juce::File fileArgument (const juce::String& path);
