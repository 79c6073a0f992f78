#pragma once

#include <juce_core/juce_core.h>

// Names for the requests that installations send, so that faults and the request log can say which
// one they mean without spelling paths.
namespace requestKind
{
inline constexpr const char* makeCode = "makeCode";         // POST /v1/codes
inline constexpr const char* pollCode = "pollCode";         // GET /v1/codes/{code}?secret=...
inline constexpr const char* claimCode = "claimCode";       // POST /v1/codes/{code}/claim
inline constexpr const char* listRooms = "listRooms";       // GET /v1/rooms
inline constexpr const char* downloadRoom = "downloadRoom"; // GET /v1/rooms/{id}
inline constexpr const char* feed = "feed";                 // GET /v1/community/feed
inline constexpr const char* importRoom = "importRoom";     // POST /v1/rooms/import
inline constexpr const char* roomPage = "roomPage";         // GET /r/{id}
inline constexpr const char* unknown = "unknown";           // anything else under /v1/
} // namespace requestKind

bool isRequestKind (const juce::String& name);
