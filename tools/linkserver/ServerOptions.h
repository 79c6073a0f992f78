#pragma once

#include <juce_core/juce_core.h>

// What one ekkora-link-server command asks for.
struct ServerOptions
{
    int port = 8787;              // 0 picks a free port
    juce::File phoneRooms;        // --phone-rooms: the rooms on the account's phone
    juce::File community;         // --community: the rooms shared with everyone
    juce::File stateFolder;       // --state: where accounts and tokens outlive a restart
    int codeSeconds = 600;        // --code-seconds: how long a link code lasts
    juce::String handle = "you";  // --handle: the account's name in the community
    bool help = false;
};

// Reads the command's arguments (without the program name). On failure error holds one sentence.
bool parseServerOptions (const juce::StringArray& args, ServerOptions& options, juce::String& error);

juce::String serverUsage();
