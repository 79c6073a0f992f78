/*
 * Holds shared posts in a vector that is unique by room id. Feeds are built from copies: filter by
 * search, sort by a total order, then cut to the limit.
 */
#include "Community.h"

#include <algorithm>
#include <tuple>

namespace
{
bool matchesSearch (const CommunityPost& post, const juce::String& search)
{
    const auto text = search.trim();

    if (text.isEmpty())
        return true;

    // Only the text after "@" is compared, as a prefix of the handle, so "@ann" matches "annie"
    // but not "joann".
    if (text.startsWithChar ('@'))
        return post.creator.startsWithIgnoreCase (text.substring (1));

    return post.room->name.containsIgnoreCase (text);
}

// Ties fall back on the other key and then on the id, so equal posts keep one order on every call.
bool comesFirst (FeedOrder order, const CommunityPost& a, const CommunityPost& b)
{
    // Tuples compare left to right, so newest uses time and then likes. The ids are swapped
    // between the two sides, so on a full tie the smaller id comes first, and a post never comes
    // before itself.
    const auto newer = std::make_tuple (a.sharedAt, a.likes, b.room->id);
    const auto newerOther = std::make_tuple (b.sharedAt, b.likes, a.room->id);
    const auto liked = std::make_tuple (a.likes, a.sharedAt, b.room->id);
    const auto likedOther = std::make_tuple (b.likes, b.sharedAt, a.room->id);

    return order == FeedOrder::newest ? newer > newerOther : liked > likedOther;
}
} // namespace

void Community::add (CommunityPost post)
{
    if (find (post.room->id) == nullptr)
        allPosts.push_back (std::move (post));
}

const CommunityPost* Community::find (const juce::String& postId) const
{
    for (const auto& post : allPosts)
        if (post.room->id == postId)
            return &post;

    return nullptr;
}

int Community::like (const juce::String& postId)
{
    for (auto& post : allPosts)
        if (post.room->id == postId)
            return ++post.likes;

    return -1;
}

void Community::setLikes (const juce::String& postId, int likes)
{
    // Sets every post with that id, but add keeps ids unique, so at most one changes.
    for (auto& post : allPosts)
        if (post.room->id == postId)
            post.likes = likes;
}

std::vector<CommunityPost> Community::feed (FeedOrder order, const juce::String& search, int limit) const
{
    std::vector<CommunityPost> found;

    for (const auto& post : allPosts)
        if (matchesSearch (post, search))
            found.push_back (post);

    std::sort (found.begin(), found.end(),
               [order] (const auto& a, const auto& b) { return comesFirst (order, a, b); });

    // A negative limit counts as 0 and gives an empty feed.
    found.resize (std::min (found.size(), static_cast<size_t> (std::max (0, limit))));
    return found;
}
