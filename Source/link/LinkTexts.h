#pragma once

// What the link service tells the user, word for word. Each is a finished sentence that the editor
// and the panels show unchanged; a server's own "error" sentence takes the place of a fallback when
// the server sends one.
namespace linktext
{
// Any request that got no whole reply.
inline constexpr const char* cantReach = "Can't reach Ekkora. Check the internet connection.";

// A request that would send the link's token over an unencrypted connection to another machine.
inline constexpr const char* insecureServer =
    "Ekkora sends your link only over a secure connection. Use an https:// server address.";

// Linking.
inline constexpr const char* makeCodeFailed = "Couldn't make a code. Try again.";
inline constexpr const char* linked = "Linked. Your phone's rooms are on their way.";
inline constexpr const char* codeExpired = "That code expired. Here's a new one.";
inline constexpr const char* linkingStopped = "Linking stopped. Try again.";
inline constexpr const char* codeLength = "The code is 8 letters and numbers.";
inline constexpr const char* claimFailed = "That code didn't work. Make a new one on your phone.";
inline constexpr const char* unlinkedHere = "Unlinked. Rooms already here stay here."; // shown by the link panel

// Room sync.
inline constexpr const char* unlinkedByPhone = "Your phone unlinked this plugin. Link it again.";
inline constexpr const char* libraryUnreachable = "Couldn't reach your library.";
inline constexpr const char* roomFailed = "A room didn't come through. It'll try again.";
inline constexpr const char* libraryWriteFailed = "Couldn't write to the Library folder.";

// Community.
inline constexpr const char* communityFailed = "Couldn't load the community.";
inline constexpr const char* linkFirst = "Link your phone first: rooms you add go to your library.";
inline constexpr const char* added = "Added. It'll be in your rooms in a moment.";
inline constexpr const char* addFailed = "Couldn't add that room.";
} // namespace linktext
