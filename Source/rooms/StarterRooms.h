#pragma once

#include <juce_core/juce_core.h>

// Writes the twenty starter rooms compiled into the program into "Starter Spaces" inside the
// library, once: creates the library folder when it is missing, and does nothing more when
// "Starter Spaces" exists in any form. So a starter the user deletes stays deleted, and deleting
// the whole folder brings all twenty back. Failures to create or write are ignored: the library
// then simply lacks those rooms.
void installStarterRooms (const juce::File& libraryFolder);
