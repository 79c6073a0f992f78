#pragma once

#include <juce_core/juce_core.h>

#include <memory>

// One room as the server hands it out: the file's bytes and the few facts that the lists show.
// Records are shared and never changed once made, so request threads read them without a lock.
struct RoomRecord
{
    juce::String id; // lowercase letters and digits, the same for the same bytes on every run
    juce::String name;
    juce::String creator;
    juce::String type;
    juce::MemoryBlock bytes;
};

using SharedRoom = std::shared_ptr<const RoomRecord>;

// The id of a room with these bytes: a copy of a room is the same room wherever it comes from, so
// an account never holds it twice and a client that has it never downloads it again. Any thread.
juce::String roomIdFor (const juce::MemoryBlock& bytes);

// Reads the bytes with the program's own room reader; null, with the reader's sentence in error,
// when they are not a room. Any thread.
SharedRoom makeRoomRecord (const juce::MemoryBlock& bytes, juce::String& error);
