/*
 * Loads a room from a file or from bytes. The bytes are parsed into a new room, which replaces the
 * current one and fills the editor's view. Loading can set the mode from the room's type, then
 * runs all three builds and a latency update.
 */
#include "PluginProcessor.h"
#include "rooms/RoomFile.h"

namespace
{
int modeForRoomType (const juce::String& type)
{
    if (type == "delay")
        return 1;

    if (type == "eq")
        return 2;

    return 0;
}
} // namespace

bool EkkoraProcessor::loadFile (const juce::File& file, juce::String& error)
{
    juce::MemoryBlock bytes;

    if (! file.loadFileAsData (bytes))
    {
        error = "Couldn't open " + file.getFileName() + ".";
        return false;
    }

    const bool ok = loadBytes (bytes, error, true);

    // The path is stored only after a successful load; loadBytes alone leaves it unchanged.
    if (ok)
        roomFile = file.getFullPathName();

    return ok;
}

bool EkkoraProcessor::loadBytes (const juce::MemoryBlock& bytes, juce::String& error, bool applyRoomMode)
{
    auto parsed = std::make_shared<EkkoraData>();

    // A failed parse returns before anything is replaced, so the current room stays.
    if (! parseEkkora (bytes, *parsed, error))
        return false;

    room = std::move (parsed);
    roomLoaded = true;

    {
        const juce::ScopedLock lock (viewLock);
        view.hasRoom = true;
        view.name = room->name;
        view.creator = room->creator;
        view.type = room->type;
        view.grade = room->grade;
        view.taps = room->taps;
    }

    if (applyRoomMode)
    {
        auto* mode = apvts.getParameter ("mode");
        // Mode index from the room's type: delay 1, eq 2, anything else 0.
        mode->setValueNotifyingHost (mode->convertTo0to1 ((float) modeForRoomType (room->type)));
    }

    // The builds read room, so it is replaced first. applyLatency follows rebuildEq, which sets
    // eqLatency.
    rebuildReverb();
    rebuildRoom();
    rebuildEq();
    applyLatency();

    ++viewVersion;
    return true;
}
