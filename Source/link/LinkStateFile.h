#pragma once

#include <juce_core/juce_core.h>

#include <map>

// The link's lasting state, as "link.json" in the support folder holds it.
struct LinkState
{
    juce::String token;                         // empty: not linked
    int phoneRooms = 0;
    juce::int64 lastSync = 0;                   // ms since the Unix epoch; 0 = never
    std::map<juce::String, juce::String> have;  // room id -> Library file name with extension
};

// "link.json" in the support folder. Any thread.
juce::File linkStateFile();

// The state a file holds; a missing, unreadable or malformed file reads as the empty state, and
// missing keys as empty text, 0 or an empty map. Any thread.
LinkState readLinkState (const juce::File& file);

// The file's "server" value as text; empty when the file or the key is missing. Any thread.
juce::String serverNamedIn (const juce::File& file);

// Writes the state whole, as a JSON object with the keys "token" (only when linked), "phoneRooms",
// "lastSync", "have" and, carried over from the file as it stood, "server" when it was set. The text
// goes to "link.json.tmp", which is created readable and writable by its owner only before anything
// is written into it, and then takes the file's place in one step, so that no other process ever
// reads half a file or finds none. Writers, in this process or others, take turns (a lock on the
// folder). False when anything failed, or the folder stayed locked for 2 s: the file is then as it
// was. Any thread.
bool writeLinkState (const juce::File& file, const LinkState& state);
