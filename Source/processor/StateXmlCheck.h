#pragma once

#include <string_view>

// Whether a saved state's text is XML of the shape the processor writes: an optional declaration,
// then nested elements with quoted attributes (no two of one name), the five named entities and
// numeric character references, white space between elements, and nothing else: no text, comments,
// CDATA, processing instructions or declarations inside, no more than a few levels deep.
//
// Saved states come from hosts, files and other machines, and JUCE 7's XML reader does not survive
// every text: some malformed ones loop it forever, so a host reopening such a session hangs. This
// linear check runs first, and only what passes reaches that reader. The text must already be
// well-formed UTF-8. Plain C++, any thread.
bool isStateXmlShape (std::string_view text);
