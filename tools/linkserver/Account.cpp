/*
 * Keeps one user's link tokens and library rooms in vectors that are searched front to back.
 * Tokens are appended and later flagged revoked, never erased, so standingOf can tell a revoked
 * token from one that was never issued. Rooms stay unique by id because addRoom checks findRoom
 * first.
 */
#include "Account.h"

#include "RandomText.h"

Account::Account (juce::String handle) : userHandle (std::move (handle)) {}

juce::String Account::issueToken()
{
    auto token = randomText ("abcdefghijklmnopqrstuvwxyz0123456789", 40);
    linkTokens.push_back ({ token, false });
    return token;
}

void Account::keepToken (LinkToken token)
{
    linkTokens.push_back (std::move (token));
}

TokenStanding Account::standingOf (const juce::String& token) const
{
    for (const auto& held : linkTokens)
        if (token.isNotEmpty() && held.token == token)
            return held.revoked ? TokenStanding::revoked : TokenStanding::valid;

    return TokenStanding::unknown;
}

int Account::revoke (const juce::String& token)
{
    int revoked = 0;

    for (auto& held : linkTokens)
    {
        if (! held.revoked && (token.isEmpty() || held.token == token))
        {
            held.revoked = true;
            ++revoked;
        }
    }

    return revoked;
}

bool Account::addRoom (SharedRoom room)
{
    if (findRoom (room->id) != nullptr)
        return false;

    libraryRooms.push_back (std::move (room));
    return true;
}

SharedRoom Account::findRoom (const juce::String& id) const
{
    for (const auto& room : libraryRooms)
        if (room->id == id)
            return room;

    return nullptr;
}
