/*
 * Wraps the account, the link codes and the community behind one mutex and writes the state folder
 * after each change. Rooms and posts given to the constructor are remembered by id, so save()
 * leaves them out and a restart gets them again the same way; restore() then adds what save()
 * kept. Every time comes from now(), the wall clock in milliseconds.
 */
#include "LinkServerState.h"

#include "StateFolder.h"

#include <iostream>

namespace
{
juce::int64 now()
{
    return juce::Time::currentTimeMillis();
}
} // namespace

LinkServerState::LinkServerState (StateSettings settingsToUse, std::vector<SharedRoom> phoneRooms,
                                  std::vector<CommunityPost> communityPosts)
    : settings (std::move (settingsToUse)), account (settings.handle), codes (settings.codeLifetimeMs)
{
    for (auto& room : phoneRooms)
    {
        roomsFromFolder.insert (room->id);
        account.addRoom (std::move (room));
    }

    for (auto& post : communityPosts)
    {
        postsFromFolder.insert (post.room->id);
        community.add (std::move (post));
    }
}

bool LinkServerState::restore (juce::String& error)
{
    // No state folder means nothing was kept, which is not an error.
    if (settings.stateFolder == juce::File())
        return true;

    KeptState kept;

    // The folder is read before the lock is taken; only merging into memory holds it.
    if (! readKeptState (settings.stateFolder, kept, error))
        return false;

    const std::lock_guard<std::mutex> guard (lock);

    for (auto& token : kept.tokens)
        account.keepToken (std::move (token));

    for (auto& room : kept.addedRooms)
        account.addRoom (std::move (room));

    for (auto& post : kept.sharedPosts)
        community.add (std::move (post));

    for (const auto& [id, likes] : kept.likes)
        community.setLikes (id, likes);

    return true;
}

IssuedCode LinkServerState::makeDesktopCode()
{
    const std::lock_guard<std::mutex> guard (lock);
    return codes.issue (CodeKind::shownByDesktop, now());
}

CodeUse LinkServerState::pollDesktopCode (const juce::String& code, const juce::String& secret)
{
    const std::lock_guard<std::mutex> guard (lock);

    // A wrong secret answers as unknown with no token, so a caller can't tell a wrong secret from
    // a missing code.
    if (! codes.secretMatches (code, secret))
        return { CodeStanding::unknown, {} };

    // A code that linked reports taken together with its token; one still open reports an empty
    // token.
    return { codes.standing (code, CodeKind::shownByDesktop, now()), codes.tokenOf (code) };
}

CodeUse LinkServerState::phoneEntersDesktopCode (const juce::String& code)
{
    return takeCode (code, CodeKind::shownByDesktop);
}

IssuedCode LinkServerState::makePhoneCode()
{
    const std::lock_guard<std::mutex> guard (lock);
    return codes.issue (CodeKind::shownByPhone, now());
}

CodeUse LinkServerState::desktopClaimsPhoneCode (const juce::String& code)
{
    return takeCode (code, CodeKind::shownByPhone);
}

CodeUse LinkServerState::takeCode (const juce::String& code, CodeKind kind)
{
    const std::lock_guard<std::mutex> guard (lock);
    // Checking, issuing the token and marking the code all happen under one lock, so when two
    // phones enter the same code at once only the first gets a token and the second sees taken.
    const auto standing = codes.standing (code, kind, now());

    if (standing != CodeStanding::open)
        return { standing, {} };

    const auto token = account.issueToken();
    codes.take (code, token);
    save();
    // Reports open, the standing before this use, along with the new token.
    return { standing, token };
}

void LinkServerState::expireCodes()
{
    const std::lock_guard<std::mutex> guard (lock);
    codes.expireAll (now());
}

TokenStanding LinkServerState::standingOf (const juce::String& token)
{
    const std::lock_guard<std::mutex> guard (lock);
    return account.standingOf (token);
}

int LinkServerState::revoke (const juce::String& token)
{
    const std::lock_guard<std::mutex> guard (lock);
    const auto revoked = account.revoke (token);
    save();
    return revoked;
}

std::vector<LinkToken> LinkServerState::tokens()
{
    const std::lock_guard<std::mutex> guard (lock);
    return account.tokens();
}

std::vector<SharedRoom> LinkServerState::accountRooms()
{
    const std::lock_guard<std::mutex> guard (lock);
    return account.rooms();
}

SharedRoom LinkServerState::findAccountRoom (const juce::String& id)
{
    const std::lock_guard<std::mutex> guard (lock);
    return account.findRoom (id);
}

SharedRoom LinkServerState::addRoomFile (const juce::MemoryBlock& bytes, juce::String& error)
{
    auto room = makeRoomRecord (bytes, error);

    if (room == nullptr)
        return nullptr;

    const std::lock_guard<std::mutex> guard (lock);

    // Saves only when addRoom reports a change; the room is looked up again so the caller gets the
    // one the account holds under that id.
    if (account.addRoom (room))
        save();

    return account.findRoom (room->id);
}

bool LinkServerState::importPost (const juce::String& postId)
{
    const std::lock_guard<std::mutex> guard (lock);
    const auto* post = community.find (postId);

    if (post == nullptr)
        return false;

    // Returns true even when the room was already in the account.
    if (account.addRoom (post->room))
        save();

    return true;
}

std::vector<CommunityPost> LinkServerState::feed (FeedOrder order, const juce::String& search, int limit)
{
    const std::lock_guard<std::mutex> guard (lock);
    return community.feed (order, search, limit);
}

std::optional<CommunityPost> LinkServerState::findPost (const juce::String& postId)
{
    const std::lock_guard<std::mutex> guard (lock);

    if (const auto* post = community.find (postId))
        return *post;

    return std::nullopt;
}

int LinkServerState::like (const juce::String& postId)
{
    const std::lock_guard<std::mutex> guard (lock);
    const auto likes = community.like (postId);

    // An unknown post gives -1 and changes nothing, so nothing is saved.
    if (likes >= 0)
        save();

    return likes;
}

std::optional<CommunityPost> LinkServerState::share (const juce::String& roomId, const juce::String& city)
{
    const std::lock_guard<std::mutex> guard (lock);
    auto room = account.findRoom (roomId);

    if (room == nullptr)
        return std::nullopt;

    // Likes start at 0, and the city is trimmed so blank input leaves it empty.
    community.add ({ room, settings.handle, city.trim(), 0, now() });
    save();
    // Posts are found by their room's id, so the post just added is looked up by roomId.
    return *community.find (roomId);
}

void LinkServerState::save()
{
    if (settings.stateFolder == juce::File())
        return;

    KeptState kept;
    kept.tokens = account.tokens();

    // Rooms from the folder are skipped; rooms added in this run or an earlier one are written.
    for (const auto& room : account.rooms())
        if (roomsFromFolder.count (room->id) == 0)
            kept.addedRooms.push_back (room);

    for (const auto& post : community.posts())
    {
        if (postsFromFolder.count (post.room->id) == 0)
            kept.sharedPosts.push_back (post);

        // Likes are kept for every post, folder posts included, since their counts change while
        // the server runs.
        kept.likes[post.room->id] = post.likes;
    }

    // A failed write is only reported on stderr; the operation that called save() still succeeds.
    if (! writeKeptState (settings.stateFolder, kept))
        std::cerr << "ekkora-link-server: couldn't write the state into "
                  << settings.stateFolder.getFullPathName() << std::endl;
}
