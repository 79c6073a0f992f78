#pragma once

#include <juce_core/juce_core.h>

// Finds a starter room compiled into the program by its file name, with or without the extension
// ("concrete-stairwell", "kitchen.ekkora"), or by its room name ("Kitchen"), ignoring case, and
// copies its file bytes. On failure error holds one sentence naming the starters there are.
bool findStarterRoom (const juce::String& name, juce::MemoryBlock& bytes, juce::String& error);

// The starters' file names without extension, in the program's order.
juce::StringArray starterRoomNames();
