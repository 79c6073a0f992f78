// Another installation on the same machine, for the tests where two processes share one support
// folder (EKKORA_SUPPORT_DIR) and one link server (EKKORA_LINK_URL).
//
//   link_sync_client sync <lock name> <rooms>   syncs until "link.json" records that many rooms and
//                                               this process has finished a pass of its own; prints
//                                               "synced" and exits 0, or exits 1 after 30 s
//   link_sync_client hold <lock name> <ms>      holds the inter-process lock, prints "held", waits
//   link_sync_client probe <lock name>          prints "free" when the lock can be had at once, else "taken"
//   link_sync_client save <lock name> <ms>      links and unlinks over and over for that long, then
//                                               prints "saved"

#include "link/LinkService.h"
#include "link/LinkStateFile.h"

#include <juce_events/juce_events.h>

#include <iostream>

namespace
{
int syncUntilRecorded (const juce::String& lockName, int rooms)
{
    LinkService::Settings settings;
    settings.syncLockName = lockName;
    LinkService service (settings);
    const auto giveUp = juce::Time::getMillisecondCounter() + 30000;

    while (juce::Time::getMillisecondCounter() < giveUp)
    {
        const auto status = service.getStatus();

        if (status.lastSync > 0 && ! status.syncing && (int) readLinkState (linkStateFile()).have.size() >= rooms)
        {
            std::cout << "synced" << std::endl;
            return 0;
        }

        service.syncRequested = true;
        service.notify();
        juce::Thread::sleep (50);
    }

    return 1;
}

int saveOverAndOver (const juce::String& lockName, int milliseconds)
{
    LinkService::Settings settings;
    settings.syncLockName = lockName;
    LinkService service (settings);
    const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) milliseconds;

    for (int i = 0; juce::Time::getMillisecondCounter() < end; ++i)
        service.setToken (i % 2 == 0 ? "other-process-token-" + juce::String (i) : juce::String());

    std::cout << "saved" << std::endl;
    return 0;
}

int holdLock (const juce::String& lockName, int milliseconds)
{
    juce::InterProcessLock lock (lockName);

    if (! lock.enter (5000))
        return 1;

    std::cout << "held" << std::endl;
    juce::Thread::sleep (milliseconds);
    lock.exit();
    return 0;
}

int probeLock (const juce::String& lockName)
{
    juce::InterProcessLock lock (lockName);
    const bool free = lock.enter (0);
    std::cout << (free ? "free" : "taken") << std::endl;

    if (free)
        lock.exit();

    return 0;
}
} // namespace

int main (int argc, char** argv)
{
    if (argc < 3)
        return 2;

    const juce::ScopedJuceInitialiser_GUI framework;
    const juce::String mode (argv[1]), lockName (argv[2]);
    const int number = argc > 3 ? juce::String (argv[3]).getIntValue() : 0;

    if (mode == "sync")
        return syncUntilRecorded (lockName, number);

    if (mode == "save")
        return saveOverAndOver (lockName, number);

    if (mode == "hold")
        return holdLock (lockName, number);

    if (mode == "probe")
        return probeLock (lockName);

    return 2;
}
