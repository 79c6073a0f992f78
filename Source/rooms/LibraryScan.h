#pragma once

#include <juce_core/juce_core.h>

// One room of the library as a list shows it; it holds no audio.
struct LibraryEntry
{
    juce::File file;
    juce::String name;
    juce::String type;
    juce::String grade;
    juce::String creator;
    bool starter = false;
};

// Every room file at any depth below the folder that reads and parses, as library rows: the user's
// rooms first, then the starters, each group by name ignoring case. Files that fail are left out
// without a word; a missing folder gives no rows. Any thread: it touches only files, and it waits for
// the helper threads it shares the parsing with.
juce::Array<LibraryEntry> scanLibraryFolder (const juce::File& library);
