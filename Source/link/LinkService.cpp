#include "LinkService.h"

#include "HttpExchange.h"
#include "LinkStateFile.h"

namespace
{
std::atomic<int> killedThreads { 0 };

// Between the loop's passes: shorter while a code waits for its next poll.
int waitBetweenPasses (const LinkService::Settings& settings, bool codePending)
{
    return codePending ? juce::jmin (500, settings.pollIntervalMs) : juce::jmin (1000, settings.periodicSyncMs);
}
} // namespace

LinkService::LinkService() : LinkService (Settings {}) {}

LinkService::LinkService (const Settings& settingsToUse)
    : juce::Thread ("Ekkora link"), settings (settingsToUse)
{
    loadState();
    startThread (juce::Thread::Priority::background);
}

LinkService::~LinkService()
{
    // The thread must come back by itself: killing it could leave the inter-process lock or a file
    // half done. Cancelling the request in flight lets it return within about a second.
    signalThreadShouldExit();
    canceller.close();
    notify();

    if (! waitForThreadToExit (settings.stopLimitMs))
    {
        // Only a fault of ours gets here; the object must not go while its thread still runs.
        ++killedThreads;
        stopThread (0);
    }
}

int LinkService::threadsKilled()
{
    return killedThreads.load();
}

LinkService::Status LinkService::getStatus() const
{
    const juce::ScopedLock hold (lock);
    return { token.isNotEmpty(), syncing, phoneRooms, lastSync, message };
}

void LinkService::setToken (const juce::String& newToken)
{
    {
        const juce::ScopedLock hold (lock);
        token = newToken;
        message.clear();

        if (newToken.isEmpty())
            phoneRooms = 0;
    }

    saveState();
    sendChangeMessage();
}

void LinkService::post (std::function<void()> job)
{
    {
        const juce::ScopedLock hold (lock);
        jobs.push_back (std::move (job));
    }

    notify();
}

juce::String LinkService::server()
{
    auto address = juce::SystemStats::getEnvironmentVariable ("EKKORA_LINK_URL", {}).trimCharactersAtEnd ("/");

    if (address.isEmpty())
        address = serverNamedIn (linkStateFile()).trimCharactersAtEnd ("/");

    return address.isNotEmpty() ? address : juce::String (defaultServer);
}

LinkService::Reply LinkService::http (const juce::String& method, const juce::String& path, const juce::String& bearer,
                                      const juce::String& body, size_t bodyLimit)
{
    return performHttpRequest ({ method, server() + path, bearer, body, bodyLimit },
                               { settings.connectionTimeoutMs, settings.requestDeadlineMs }, canceller);
}

void LinkService::loadState()
{
    auto loaded = readLinkState (linkStateFile());
    const juce::ScopedLock hold (lock);
    token = loaded.token;
    phoneRooms = loaded.phoneRooms;
    lastSync = loaded.lastSync;
    have = std::move (loaded.have);
}

void LinkService::saveState()
{
    // The snapshot is taken inside stateFileLock, so that of two saves in this process the later
    // one always writes the later state. Other processes take turns inside writeLinkState.
    const juce::ScopedLock holdFile (stateFileLock);
    LinkState state;
    {
        const juce::ScopedLock hold (lock);
        state = { token, phoneRooms, lastSync, have };
    }

    writeLinkState (linkStateFile(), state);
}

void LinkService::deliver (std::function<void()> call) const
{
    if (! threadShouldExit())
        juce::MessageManager::callAsync (std::move (call));
}

void LinkService::run()
{
    while (! threadShouldExit())
    {
        runQueuedJobs();

        const auto now = juce::Time::getMillisecondCounter();
        const bool codePending = isCodePending();

        if (codePending && ! threadShouldExit())
        {
            bool due = false;
            {
                const juce::ScopedLock hold (lock);
                due = now - lastPoll >= (juce::uint32) settings.pollIntervalMs;

                if (due)
                    lastPoll = now;
            }

            if (due)
                pollCode();
        }

        if (! threadShouldExit() && shouldSync (now))
            syncRooms();

        if (! threadShouldExit())
            wait (waitBetweenPasses (settings, codePending));
    }
}

void LinkService::runQueuedJobs()
{
    std::vector<std::function<void()>> taken;
    {
        const juce::ScopedLock hold (lock);
        taken.swap (jobs);
    }

    for (auto& job : taken)
    {
        if (threadShouldExit())
            return;

        job();
    }
}

bool LinkService::isCodePending() const
{
    const juce::ScopedLock hold (lock);
    return code.isNotEmpty();
}

bool LinkService::shouldSync (juce::uint32 now)
{
    {
        const juce::ScopedLock hold (lock);

        if (token.isEmpty())
            return false;
    }

    // One exchange, so that several requests during a pass give one more sync.
    if (syncRequested.exchange (false))
        return true;

    return openViews.load() > 0 && now - lastSyncAttempt >= (juce::uint32) settings.periodicSyncMs;
}
