#pragma once

// What the server says when a request fails, in the "error" text of the reply. An installation
// shows these to the user as they stand, so each is a finished sentence.
namespace apiSentence
{
inline constexpr const char* notLinked = "This installation isn't linked to a phone. Link it first.";
inline constexpr const char* revoked = "Your phone unlinked this plugin. Link it again.";
inline constexpr const char* unknownRoom = "There's no such room in your library.";
inline constexpr const char* unknownPost = "That room isn't shared any more.";
inline constexpr const char* noPost = "Say which shared room to add.";
inline constexpr const char* badSort = "Sort the feed by new or top.";
inline constexpr const char* badLimit = "The feed's limit is a whole number.";
inline constexpr const char* nothingHere = "There's nothing at this address.";
inline constexpr const char* badRequest = "The server couldn't take that request.";
} // namespace apiSentence
