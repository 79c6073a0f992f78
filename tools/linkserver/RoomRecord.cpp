/*
 * Turns bytes into a shared, unchanging RoomRecord once the program's room reader accepts them,
 * its id derived from the bytes alone.
 */
#include "RoomRecord.h"

#include "rooms/RoomFile.h"

juce::String roomIdFor (const juce::MemoryBlock& bytes)
{
    // 64-bit FNV-1a: stable across runs and machines, and plenty for a local server's few rooms.
    juce::uint64 hash = 0xcbf29ce484222325ull;

    for (size_t i = 0; i < bytes.getSize(); ++i)
    {
        hash ^= static_cast<juce::uint8> (bytes[i]);
        hash *= 0x100000001b3ull;
    }

    // Padding keeps every id at 16 digits: a hash whose top four bits are zero prints 15 hex
    // digits and gains a leading 0.
    return juce::String::toHexString (static_cast<juce::int64> (hash)).paddedLeft ('0', 16);
}

SharedRoom makeRoomRecord (const juce::MemoryBlock& bytes, juce::String& error)
{
    EkkoraData parsed;

    if (! parseEkkora (bytes, parsed, error))
        return nullptr;

    auto record = std::make_shared<RoomRecord>();
    // The id comes from the whole byte block, so identical files always get the same id whatever
    // their names.
    record->id = roomIdFor (bytes);
    record->name = parsed.name;
    record->creator = parsed.creator;
    record->type = parsed.type;
    record->bytes = bytes;
    return record;
}
