#pragma once

#include "LinkReply.h"
#include "RequestCanceller.h"

#include <juce_events/juce_events.h>

#include <atomic>
#include <functional>
#include <map>
#include <vector>

// The one background service through which Ekkora talks to the link server: linking to the phone,
// copying the phone's rooms into the Library, and the community feed.
//
// There is one per process, reached through juce::SharedResourcePointer<LinkService>: the processor
// holds one for its whole life and every open editor holds one too. Everything that touches the
// network runs on the service's own thread ("Ekkora link"); the user interface queues work and gets
// its answers on the message thread, through juce::MessageManager::callAsync and change messages.
//
// Its lasting state is "link.json" in the support folder, shared by every process on the machine
// that runs the service; one of them at a time syncs, under the inter-process lock "EkkoraLinkSync".
//
// Locks: `lock` guards the state below and is held only for short copies and updates, never across
// a request, a file write or a callback. The sync holds the inter-process lock "EkkoraLinkSync" and
// takes `lock` briefly inside it. Saving the state file takes stateFileLock, then `lock` briefly for
// the snapshot, then (for the write) a lock on the support folder that other processes take too.
class LinkService : public juce::Thread,
                    public juce::ChangeBroadcaster
{
public:
    using Reply = LinkReply;

    // A snapshot for the user interface.
    struct Status
    {
        bool linked = false;
        bool syncing = false;
        int phoneRooms = 0;
        juce::int64 lastSync = 0; // ms since the Unix epoch; 0 = never
        juce::String message;     // the last sync's outcome; empty after a clean one
    };

    // How the service paces itself. The defaults are the product's; tests shorten them.
    struct Settings
    {
        int connectionTimeoutMs = 8000;
        int requestDeadlineMs = 25000;  // no request, redirects and body included, lasts longer
        int pollIntervalMs = 2000;      // a pending code is polled this often
        int periodicSyncMs = 30000;     // the phone's rooms are listed this often while a window is open
        int stopLimitMs = 15000;        // destruction waits this long for the thread to return
        juce::String syncLockName = "EkkoraLinkSync"; // one process on the machine syncs at a time
    };

    // Reply bodies longer than these make the request fail: far above any JSON reply, and above
    // the longest room a phone records (a minute of 96 kHz stereo float is 46 MB).
    static constexpr size_t jsonBodyLimit = 1 << 20;
    static constexpr size_t roomBodyLimit = 64 << 20;

    // The built-in server, used when neither EKKORA_LINK_URL nor the "server" key names one.
    static constexpr const char* defaultServer = "https://link.ekkora.app";

    // Any thread (the first holder of the juce::SharedResourcePointer): loads "link.json" and starts
    // the thread.
    LinkService();
    explicit LinkService (const Settings& settings);

    // The last holder's thread: ends the request in flight and the thread, which returns by
    // itself; queued jobs and a pending code are dropped without their callbacks. Writes no file.
    ~LinkService() override;

    // Any thread; the user interface reads it on the message thread after each change message.
    Status getStatus() const;

    // Message thread (the service thread too, when a link completes): stores the token ("" unlinks:
    // the phone's room count goes to 0, the rooms and their record stay), clears the sync message,
    // saves "link.json", sends a change message.
    void setToken (const juce::String& newToken);

    // Any thread: runs the job on the service thread, after the jobs posted before it.
    void post (std::function<void()> job);

    // Message thread: asks the server for a code to show. onCode (code, expiry, error text) is called
    // once; onDone (ok, message) is called at most once, when a phone took the code or polling ended.
    void makeCode (std::function<void (juce::String, juce::Time, juce::String)> onCode,
                   std::function<void (bool, juce::String)> onDone);

    // Message thread: links with a code that the phone shows. onDone (ok, message) is called once.
    void claimCode (const juce::String& typedCode, std::function<void (bool, juce::String)> onDone);

    // Any thread: forgets the pending code; its onDone is released without being called.
    void cancelCode();

    // Message thread: one page of the community feed, sorted "new" or "top", with an optional
    // search. onResult (rooms, error text) is called once; the text is empty on success.
    void browseCommunity (const juce::String& sort, const juce::String& query,
                          std::function<void (juce::Array<juce::var>, juce::String)> onResult);

    // Message thread: copies a shared room into the phone's library (it then arrives by the sync).
    // onDone (ok, message) is called once; nothing is sent while not linked.
    void addFromCommunity (const juce::String& postId, std::function<void (bool, juce::String)> onDone);

    // Any thread: the link server's base address without a trailing slash: EKKORA_LINK_URL, else
    // the "server" key of "link.json", else defaultServer. Read anew for every request.
    static juce::String server();

    // Service thread only: one request to server() + path, blocking until its whole reply, its
    // deadline or the service's end. Bodies are held to `bodyLimit`.
    Reply http (const juce::String& method, const juce::String& path, const juce::String& token,
                const juce::String& body, size_t bodyLimit = jsonBodyLimit);

    // The constructor and the service thread: reads "link.json" into the state, replacing it.
    void loadState();

    // Any thread: writes the state into "link.json", one process at a time. A failed write is silent
    // and leaves the file as it was.
    void saveState();

    // Set from the message thread, then notify(): sync on the next pass.
    std::atomic<bool> syncRequested { false };

    // Open editor windows; each editor adds 1 when it is made and takes it back when it goes. While
    // above 0 the phone's rooms are synced every periodicSyncMs.
    std::atomic<int> openViews { 0 };

    // How many services in this process had to be killed because their thread did not return within
    // stopLimitMs. It should stay 0: every request has a deadline and is cancelled at the end.
    static int threadsKilled();

private:
    // The service thread.
    void run() override;

    void runQueuedJobs();
    bool isCodePending() const;
    bool shouldSync (juce::uint32 now);
    void pollCode();
    void finishPolledCode (const Reply& reply, const juce::String& token,
                           std::function<void (bool, juce::String)> onDone);
    void syncRooms();
    void syncWithLock (const juce::String& token);
    juce::String fetchMissingRooms (const juce::String& token, const juce::var& rooms, int& downloads);
    juce::String fetchRoom (const juce::String& token, const juce::String& id);
    bool acceptLinkToken (const juce::String& newToken);

    // Posts the call to the message thread, unless the service is ending: nobody is left to answer.
    void deliver (std::function<void()> call) const;

    const Settings settings;
    RequestCanceller canceller;

    mutable juce::CriticalSection lock;
    juce::CriticalSection stateFileLock; // serialises this process's writes of "link.json"

    // Under lock. The message thread writes token, message and phoneRooms through setToken, and the
    // pending code through cancelCode; the service thread writes everything else.
    juce::String token;
    std::map<juce::String, juce::String> have; // room id -> Library file name
    int phoneRooms = 0;
    juce::int64 lastSync = 0;
    juce::String message;
    bool syncing = false;
    std::vector<std::function<void()>> jobs; // appended by post() on any thread
    juce::String code, codeSecret;
    std::function<void (bool, juce::String)> onLinked;
    juce::uint32 lastPoll = 0;

    // Service thread only.
    juce::uint32 lastSyncAttempt = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LinkService)
};
