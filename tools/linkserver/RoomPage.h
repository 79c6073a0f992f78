#pragma once

#include "Community.h"

// The web page of a shared room, which the community panel opens in a browser. Any thread.
juce::String roomPageHtml (const CommunityPost& post);

juce::String missingRoomPageHtml();
