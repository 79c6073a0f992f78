/*
 * Checks a name by exact, case-sensitive match against the fixed set of kind names, roomPage and
 * unknown included.
 */
#include "RequestKinds.h"

bool isRequestKind (const juce::String& name)
{
    using namespace requestKind;
    return juce::StringArray { makeCode, pollCode, claimCode, listRooms, downloadRoom, feed, importRoom, roomPage, unknown }
        .contains (name);
}
