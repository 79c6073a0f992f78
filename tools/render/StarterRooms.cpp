/*
 * Looks up rooms compiled in through an optional generated resource header. When that header is
 * absent, the list is empty and every lookup fails with the sentence for a build without starters.
 * Each call rebuilds the list and copies every resource's bytes.
 */
#include "StarterRooms.h"

#include "rooms/EkkoraData.h"
#include "rooms/RoomFile.h"

#if __has_include("EkkoraStarter.h")
 #include "EkkoraStarter.h"
 #define EKKORA_RENDER_HAS_STARTERS 1
#else
 #define EKKORA_RENDER_HAS_STARTERS 0
#endif

namespace
{
struct Starter
{
    juce::String fileName;
    juce::MemoryBlock bytes;
};

std::vector<Starter> compiledStarters()
{
    std::vector<Starter> starters;
#if EKKORA_RENDER_HAS_STARTERS
    for (int i = 0; i < EkkoraStarter::namedResourceListSize; ++i)
    {
        int size = 0;

        // A resource whose data comes back null is left out of the list.
        if (const char* data = EkkoraStarter::getNamedResource (EkkoraStarter::namedResourceList[i], size))
            starters.push_back ({ EkkoraStarter::originalFilenames[i], juce::MemoryBlock (data, (size_t) size) });
    }
#endif
    return starters;
}

// "kitchen.ekkora" gives "kitchen", "a.b.ekkora" gives "a.b", and a name without a dot is
// unchanged.
juce::String withoutExtension (const juce::String& fileName)
{
    return fileName.containsChar ('.') ? fileName.upToLastOccurrenceOf (".", false, false) : fileName;
}

juce::String roomNameOf (const juce::MemoryBlock& bytes)
{
    EkkoraData room;
    juce::String ignored;
    // A file that doesn't parse yields no room name; the reason is thrown away.
    return parseEkkora (bytes, room, ignored) ? room.name : juce::String();
}
} // namespace

juce::StringArray starterRoomNames()
{
    juce::StringArray names;

    for (const auto& starter : compiledStarters())
        names.add (withoutExtension (starter.fileName));

    return names;
}

bool findStarterRoom (const juce::String& name, juce::MemoryBlock& bytes, juce::String& error)
{
    const auto wanted = name.trim();

    for (const auto& starter : compiledStarters())
    {
        // Starters are tried in the program's order, and the first match on any of the three forms
        // wins.
        if (wanted.equalsIgnoreCase (starter.fileName) || wanted.equalsIgnoreCase (withoutExtension (starter.fileName))
            || wanted.equalsIgnoreCase (roomNameOf (starter.bytes)))
        {
            bytes = starter.bytes;
            return true;
        }
    }

    const auto names = starterRoomNames();
    error = names.isEmpty() ? "This build has no starter rooms."
                            : "There is no starter room called \"" + wanted + "\"; the starters are "
                                  + names.joinIntoString (", ") + ".";
    return false;
}
