/*
 * Issues and tracks link codes in a map from each code to its kind, secret, expiry and the token
 * it linked. Each use is judged against the time the caller passes in.
 */
#include "LinkCodes.h"

#include "RandomText.h"

LinkCodes::LinkCodes (juce::int64 lifetimeMs) : lifetime (lifetimeMs) {}

IssuedCode LinkCodes::issue (CodeKind kind, juce::int64 now)
{
    auto code = randomText (alphabet, 8);

    // Redraws until the code is unused, so a new code never overwrites an entry still in the map.
    while (codes.count (code) > 0)
        code = randomText (alphabet, 8);

    const auto secret = randomText ("abcdefghijklmnopqrstuvwxyz0123456789", 32);
    codes[code] = { kind, secret, now + lifetime, {} };
    return { code, secret, now + lifetime };
}

CodeStanding LinkCodes::standing (const juce::String& code, CodeKind kind, juce::int64 now) const
{
    const auto found = codes.find (code);

    // A code of the other kind reads as unknown, so it can't be used the other way round.
    if (found == codes.end() || found->second.kind != kind)
        return CodeStanding::unknown;

    if (found->second.token.isNotEmpty())
        return CodeStanding::taken;

    return now >= found->second.expires ? CodeStanding::expired : CodeStanding::open;
}

bool LinkCodes::secretMatches (const juce::String& code, const juce::String& secret) const
{
    const auto found = codes.find (code);
    // An empty secret never matches, even against an empty stored one.
    return found != codes.end() && secret.isNotEmpty() && found->second.secret == secret;
}

juce::String LinkCodes::tokenOf (const juce::String& code) const
{
    const auto found = codes.find (code);
    return found != codes.end() ? found->second.token : juce::String();
}

void LinkCodes::take (const juce::String& code, const juce::String& token)
{
    // at() throws for an unknown code, so callers check the standing first.
    codes.at (code).token = token;
}

void LinkCodes::expireAll (juce::int64 now)
{
    for (auto& entry : codes)
        if (entry.second.token.isEmpty())
            entry.second.expires = std::min (entry.second.expires, now);
}

juce::String describeUnusableCode (CodeStanding standing)
{
    switch (standing)
    {
        case CodeStanding::expired: return "That code expired. Make a new one.";
        case CodeStanding::taken: return "That code was already used. Make a new one.";
        case CodeStanding::unknown:
        case CodeStanding::open: break;
    }

    return "There's no such code. Check the letters and numbers.";
}
