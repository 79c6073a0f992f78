#include "ParameterIds.h"
#include "PluginProcessor.h"
#include "rooms/RoomFile.h"

namespace
{
Mode modeForRoomType (const juce::String& type)
{
    if (type == "delay")
        return Mode::delay;

    if (type == "eq")
        return Mode::eq;

    return Mode::reverb;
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

    if (ok)
    {
        const juce::ScopedLock lock (materialLock);
        const juce::ScopedLock viewGuard (viewLock);
        roomFile = file.getFullPathName();
    }

    return ok;
}

bool EkkoraProcessor::loadBytes (const juce::MemoryBlock& bytes, juce::String& error, bool applyRoomMode)
{
    auto roomMode = Mode::reverb;

    {
        const juce::ScopedLock lock (materialLock);

        if (! makeRoomCurrent (bytes, error))
            return false;

        roomMode = modeForRoomType (room->type);
    }

    // The host hears of the new mode only once the lock is free: it may answer on another thread.
    if (applyRoomMode)
        setModeNotifyingHost (roomMode);

    applyLatency();
    ++viewVersion;
    return true;
}

// The room is published to the audio thread (roomLoaded) only once everything it plays is built, so
// nothing sees a room whose taps or responses are still those of the previous one.
bool EkkoraProcessor::makeRoomCurrent (const juce::MemoryBlock& bytes, juce::String& error)
{
    auto parsed = std::make_shared<EkkoraData>();

    if (! parseEkkora (bytes, *parsed, error))
        return false;

    room = std::move (parsed);

    {
        const juce::ScopedLock lock (viewLock);
        view.hasRoom = true;
        view.name = room->name;
        view.creator = room->creator;
        view.type = room->type;
        view.grade = room->grade;
        view.taps = room->taps;
    }

    rebuildReverb();
    rebuildRoom();
    rebuildEq();
    roomLoaded = true;
    return true;
}

void EkkoraProcessor::setModeNotifyingHost (Mode mode)
{
    auto* parameter = apvts.getParameter (ParameterIds::mode);
    parameter->setValueNotifyingHost (parameter->convertTo0to1 ((float) static_cast<int> (mode)));
}

juce::String EkkoraProcessor::currentRoomFile() const
{
    const juce::ScopedLock lock (viewLock);
    return roomFile;
}
