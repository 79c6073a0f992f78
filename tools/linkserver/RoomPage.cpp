/*
 * Builds a shared room's page through htmlPage, escaping every text taken from the room or the
 * post; a nameless room is titled "A room", and the city clause appears only when the post has a
 * city.
 */
#include "RoomPage.h"

#include "HtmlPages.h"

juce::String roomPageHtml (const CommunityPost& post)
{
    const auto name = escapedForHtml (post.room->name.isNotEmpty() ? post.room->name : "A room");
    auto facts = "A " + escapedForHtml (post.room->type) + " room shared by @" + escapedForHtml (post.creator);

    if (post.city.isNotEmpty())
        facts += ", captured in " + escapedForHtml (post.city);

    // The escaped name serves both as the title, followed by " on Ekkora", and as the heading.
    return htmlPage (name + " on Ekkora",
                     "<h1>" + name + "</h1>\n<p>" + facts + ".</p>\n<p>&#9829; " + juce::String (post.likes)
                         + "</p>\n<p>Open the community in Ekkora and add it to your library.</p>");
}

juce::String missingRoomPageHtml()
{
    return htmlPage ("No such room", "<h1>No such room</h1>\n<p>That room isn't shared any more.</p>");
}
