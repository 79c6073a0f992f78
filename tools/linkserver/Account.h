#pragma once

#include "RoomRecord.h"

#include <vector>

// A bearer token that a linked installation holds.
struct LinkToken
{
    juce::String token;
    bool revoked = false;
};

enum class TokenStanding
{
    valid,
    unknown,
    revoked
};

// The one phone user: who they are, the installations linked to them and the rooms in their
// library. Not locked: the server state guards it.
class Account
{
public:
    explicit Account (juce::String handle);

    const juce::String& handle() const { return userHandle; }

    juce::String issueToken();
    void keepToken (LinkToken token); // one read back from the state folder
    TokenStanding standingOf (const juce::String& token) const;

    // Revokes that token, or every token when it is empty; returns how many were still valid.
    int revoke (const juce::String& token);
    const std::vector<LinkToken>& tokens() const { return linkTokens; }

    // False, and nothing changes, when the account already holds a room with these bytes.
    bool addRoom (SharedRoom room);
    SharedRoom findRoom (const juce::String& id) const;
    const std::vector<SharedRoom>& rooms() const { return libraryRooms; }

private:
    juce::String userHandle;
    std::vector<LinkToken> linkTokens;
    std::vector<SharedRoom> libraryRooms;
};
