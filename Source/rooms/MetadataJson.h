#pragma once

#include <juce_core/juce_core.h>

#include <cstdint>

// The room's metadata as a JSON object, or a void var when the text is not one. Malformed UTF-8
// becomes U+FFFD, the text ends at the first NUL, and only one object of bounded depth and size
// followed by white space is handed to JUCE's parser. Any thread.
juce::var parseMetadataObject (const uint8_t* text, uint64_t length);
