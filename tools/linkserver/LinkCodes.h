#pragma once

#include <juce_core/juce_core.h>

#include <map>

// Who shows a code and who types it: the installation shows one that the phone takes, or the phone
// shows one that the installation claims. A code only works the way it was made for.
enum class CodeKind
{
    shownByDesktop,
    shownByPhone
};

enum class CodeStanding
{
    open,
    taken,
    unknown,
    expired
};

struct IssuedCode
{
    juce::String code;
    juce::String secret;
    juce::int64 expires = 0; // milliseconds since the Unix epoch
};

// The link codes in play. Codes are not kept across restarts: they live for minutes. Not locked:
// the server state guards it.
class LinkCodes
{
public:
    static constexpr const char* alphabet = "ABCDEFGHJKLMNPQRSTUVWXYZ23456789";

    explicit LinkCodes (juce::int64 lifetimeMs);

    IssuedCode issue (CodeKind kind, juce::int64 now);

    // How the code stands for someone who uses it now. A taken code stays taken after its expiry,
    // so an installation that polls late still receives its token.
    CodeStanding standing (const juce::String& code, CodeKind kind, juce::int64 now) const;

    bool secretMatches (const juce::String& code, const juce::String& secret) const;

    // The token that linked the code; empty until it is taken.
    juce::String tokenOf (const juce::String& code) const;

    void take (const juce::String& code, const juce::String& token);

    // Lets every code that is not taken run out at once.
    void expireAll (juce::int64 now);

private:
    struct Entry
    {
        CodeKind kind;
        juce::String secret;
        juce::int64 expires;
        juce::String token;
    };

    juce::int64 lifetime;
    std::map<juce::String, Entry> codes;
};

// The sentence for a code that can't be used, for an "error" reply or the phone page.
juce::String describeUnusableCode (CodeStanding standing);
