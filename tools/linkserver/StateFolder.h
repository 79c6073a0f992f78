#pragma once

#include "Account.h"
#include "Community.h"

#include <map>
#include <vector>

// What one run of the server keeps for the next when it is given a state folder: the folder holds
// "link-server.json" and a "rooms" folder with one "<id>.ekkora" per room that no folder of the
// command line holds. Link codes are not kept: they live for minutes.
struct KeptState
{
    std::vector<LinkToken> tokens;
    std::vector<SharedRoom> addedRooms;     // account rooms added or imported while a server ran
    std::vector<CommunityPost> sharedPosts; // posts shared while a server ran
    std::map<juce::String, int> likes;      // every post's likes, by post id
};

// Writes the whole state; room files already there are not written again. False when a file
// could not be written. Any thread, one at a time.
bool writeKeptState (const juce::File& folder, const KeptState& state);

// Reads the state back; a folder without "link-server.json" gives an empty state. False, with a
// sentence in error, when the folder holds a state that can't be read.
bool readKeptState (const juce::File& folder, KeptState& state, juce::String& error);
