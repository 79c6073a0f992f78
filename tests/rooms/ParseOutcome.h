#pragma once

#include "RoomBytes.h"
#include "rooms/RoomFile.h"

// What a parse gives back, all in one value, and the reader's three messages as users read them.
namespace roombytes
{
inline const juce::String notARoomFile ("This isn't a Ekkora file.");
inline const juce::String noRoomInside ("This file has no Ekkora room inside it.");
inline const juce::String unreadableAudio ("The room's audio couldn't be read.");

struct Outcome
{
    bool ok = false;
    EkkoraData room;
    juce::String error;
};

inline Outcome parse (const std::string& bytes)
{
    Outcome outcome;
    outcome.ok = parseEkkora (block (bytes), outcome.room, outcome.error);
    return outcome;
}
} // namespace roombytes
