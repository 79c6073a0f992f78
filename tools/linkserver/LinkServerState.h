#pragma once

#include "Account.h"
#include "Community.h"
#include "LinkCodes.h"

#include <mutex>
#include <optional>
#include <set>
#include <vector>

struct StateSettings
{
    juce::int64 codeLifetimeMs = 0;
    juce::String handle;
    juce::File stateFolder; // none: nothing is kept across restarts
};

// The outcome of using a code: its standing before the use, and the token when it linked.
struct CodeUse
{
    CodeStanding standing = CodeStanding::unknown;
    juce::String token;
};

// Everything the server knows: the account with its tokens and rooms, the link codes and the
// community. Every operation takes the one lock and saves the state folder before it returns, so
// any request thread may call any of them and a restart finds what the last reply said.
class LinkServerState
{
public:
    LinkServerState (StateSettings settings, std::vector<SharedRoom> phoneRooms,
                     std::vector<CommunityPost> communityPosts);

    // Adds what an earlier run kept in the state folder. Startup only; false with a sentence when
    // the folder holds a state that can't be read.
    bool restore (juce::String& error);

    IssuedCode makeDesktopCode();
    // A poll with the wrong secret finds no code at all.
    CodeUse pollDesktopCode (const juce::String& code, const juce::String& secret);
    CodeUse phoneEntersDesktopCode (const juce::String& code);
    IssuedCode makePhoneCode();
    CodeUse desktopClaimsPhoneCode (const juce::String& code);
    void expireCodes();

    TokenStanding standingOf (const juce::String& token);
    int revoke (const juce::String& token);
    std::vector<LinkToken> tokens();

    std::vector<SharedRoom> accountRooms();
    SharedRoom findAccountRoom (const juce::String& id);
    // Adds a room file that the phone captured; null, with the reader's sentence, for other bytes.
    SharedRoom addRoomFile (const juce::MemoryBlock& bytes, juce::String& error);
    // Copies a shared room into the account; false for an unknown post.
    bool importPost (const juce::String& postId);

    std::vector<CommunityPost> feed (FeedOrder order, const juce::String& search, int limit);
    std::optional<CommunityPost> findPost (const juce::String& postId);
    // The new count, or -1 for an unknown post.
    int like (const juce::String& postId);
    // Shares one of the account's rooms under the account's handle; nothing for an unknown room.
    std::optional<CommunityPost> share (const juce::String& roomId, const juce::String& city);

    juce::String handle() const { return settings.handle; }

private:
    StateSettings settings;
    std::mutex lock;
    Account account;
    LinkCodes codes;
    Community community;
    std::set<juce::String> roomsFromFolder, postsFromFolder;

    CodeUse takeCode (const juce::String& code, CodeKind kind);
    void save(); // with lock held
};
