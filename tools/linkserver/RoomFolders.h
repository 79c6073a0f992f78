#pragma once

#include "Community.h"

#include <vector>

// Rooms read from folders that the user names on the command line. Files that are not rooms are
// left out and named, with the reader's reason, in skipped. Startup only.

// Every ".ekkora" file in the folder, in file-name order.
std::vector<SharedRoom> readRoomFolder (const juce::File& folder, juce::StringArray& skipped);

// Every ".ekkora" file in the folder as a shared post. An optional "<file name>.json" beside a
// room file adds what a room file doesn't say: {"creator": "handle", "city": "Lisbon", "likes": 12,
// "shared": "2026-10-20T04:04:06Z"}. Without it the creator is the room's own, the city is empty,
// the likes are 0 and the post was shared when the file was last modified.
std::vector<CommunityPost> readCommunityFolder (const juce::File& folder, juce::StringArray& skipped);
