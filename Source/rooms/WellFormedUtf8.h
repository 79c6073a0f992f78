#pragma once

#include <cstdint>
#include <string>

// Text from outside (a room's metadata, a saved session, a server's reply) made safe for JUCE's XML
// and JSON readers, which trust the encoding: a lead byte that promises more bytes than the text has
// walks them past its end. Malformed sequences become U+FFFD; the text ends at the first NUL byte.
// Plain C++, any thread.
std::string wellFormedUtf8 (const std::uint8_t* bytes, std::uint64_t length);
