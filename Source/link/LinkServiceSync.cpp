// The room sync: the phone's room list, and a download of every room this installation has not had
// yet, written into the Library by the naming rule and recorded in "have".

#include "LinkAddress.h"
#include "LinkService.h"
#include "LinkTexts.h"

#include "rooms/EkkoraData.h"
#include "rooms/LibraryNaming.h"
#include "rooms/RoomFile.h"
#include "rooms/SupportFolder.h"

void LinkService::syncRooms()
{
    lastSyncAttempt = juce::Time::getMillisecondCounter();

    // One process on the machine syncs at a time; the others skip their pass without a word.
    juce::InterProcessLock machineWide (settings.syncLockName);

    if (! machineWide.enter (0))
        return;

    // Another process may have linked, unlinked or synced since this one last looked.
    loadState();
    juce::String bearer;
    {
        const juce::ScopedLock hold (lock);
        bearer = token;
    }

    if (bearer.isNotEmpty())
        syncWithLock (bearer);

    machineWide.exit();
}

void LinkService::syncWithLock (const juce::String& bearer)
{
    {
        const juce::ScopedLock hold (lock);
        syncing = true;
    }

    sendChangeMessage();

    const auto reply = http ("GET", "/v1/rooms", bearer, {});
    const auto json = reply.json();
    juce::String outcome;
    int downloads = 0;

    if (reply.hasStatus (401))
        outcome = linktext::unlinkedByPhone;
    else if (! reply.succeeded() || ! json.isObject())
        outcome = reply.succeeded() ? juce::String (linktext::libraryUnreachable) : reply.error (linktext::libraryUnreachable);
    else
        outcome = fetchMissingRooms (bearer, json["rooms"], downloads);

    {
        const juce::ScopedLock hold (lock);
        syncing = false;
        message = outcome;

        if (outcome.isEmpty() || downloads > 0)
            lastSync = juce::Time::currentTimeMillis();
    }

    saveState();
    sendChangeMessage();
}

juce::String LinkService::fetchMissingRooms (const juce::String& bearer, const juce::var& rooms, int& downloads)
{
    const auto* list = rooms.getArray();
    {
        const juce::ScopedLock hold (lock);
        phoneRooms = list != nullptr ? list->size() : 0;
    }

    if (list == nullptr)
        return {};

    ekkoraLibraryFolder().createDirectory();
    juce::String outcome;

    for (const auto& element : *list)
    {
        if (threadShouldExit())
            break;

        const auto id = element["id"].toString();
        bool known = false;
        {
            const juce::ScopedLock hold (lock);
            known = have.count (id) > 0;
        }

        if (id.isEmpty() || known)
            continue;

        // A later failure replaces an earlier one; a success does not clear it.
        if (const auto failure = fetchRoom (bearer, id); failure.isNotEmpty())
            outcome = failure;
        else
            ++downloads;
    }

    return outcome;
}

juce::String LinkService::fetchRoom (const juce::String& bearer, const juce::String& id)
{
    const auto reply = http ("GET", "/v1/rooms/" + escapedPathSegment (id), bearer, {}, roomBodyLimit);
    EkkoraData room;
    juce::String readerError;

    if (! reply.succeeded() || ! parseEkkora (reply.body, room, readerError))
        return linktext::roomFailed;

    const auto placed = placeRoomInLibrary (reply.body, ekkoraLibraryFolder(), libraryFileNameForRoomName (room.name));

    if (placed.failed)
        return linktext::libraryWriteFailed;

    const juce::ScopedLock hold (lock);
    have[id] = placed.file.getFileName();
    return {};
}
