#pragma once

#include <juce_core/juce_core.h>

#include <optional>
#include <utility>
#include <vector>

// What one ekkora-render command asks for.
struct RenderOptions
{
    juce::File input, output;
    juce::File roomFile;   // --room
    juce::String starter;  // --starter
    juce::String mode;     // --mode, empty to follow the room's own type
    std::vector<std::pair<juce::String, juce::String>> settings; // --set id=value, in order
    std::optional<double> bpm;
    int blockSize = 512;
};

// Reads the command's arguments (without the program name). On failure error holds one sentence.
bool parseRenderOptions (const juce::StringArray& args, RenderOptions& options, juce::String& error);

juce::String renderUsage();
