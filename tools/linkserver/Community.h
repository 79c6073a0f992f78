#pragma once

#include "RoomRecord.h"

#include <vector>

// One room that someone shared with everyone. Its post id is its room's id.
struct CommunityPost
{
    SharedRoom room;
    juce::String creator; // the sharer's handle, without "@"
    juce::String city;
    int likes = 0;
    juce::int64 sharedAt = 0; // milliseconds since the Unix epoch
};

enum class FeedOrder
{
    newest,
    mostLiked
};

// The rooms shared with everyone. Not locked: the server state guards it.
class Community
{
public:
    // A room shared twice stays one post; the first sharing counts.
    void add (CommunityPost post);

    const CommunityPost* find (const juce::String& postId) const;

    // Adds one like and returns the new count, or -1 for an unknown post.
    int like (const juce::String& postId);
    void setLikes (const juce::String& postId, int likes); // a count read back from the state folder

    // At most limit posts that match the search, in the given order. An empty search matches
    // everything, "@" and the start of a handle matches that sharer's rooms, any other text a part
    // of a room's name; letter case never matters.
    std::vector<CommunityPost> feed (FeedOrder order, const juce::String& search, int limit) const;

    const std::vector<CommunityPost>& posts() const { return allPosts; }

private:
    std::vector<CommunityPost> allPosts;
};
