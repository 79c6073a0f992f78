#pragma once

#include "common/LinkServerProcess.h"
#include "common/TempFolder.h"
#include "link/LinkService.h"

#include <chrono>
#include <map>

// What the tests of the link service and of its panels share: a support folder of the test's own
// (EKKORA_SUPPORT_DIR points at it until the test ends, and EKKORA_LINK_URL is put back as it was),
// the service's settings with short deadlines, and ways to read what the service wrote and what the
// server was asked. Test thread.
class LinkTestFolder
{
public:
    // Long enough for any clean request on this machine, short enough that hangs and trickles end quickly.
    static constexpr int testDeadlineMs = 1200;

    juce::File root;
    juce::File support = root.getChildFile ("support");

    explicit LinkTestFolder (const juce::String& prefix);
    ~LinkTestFolder();

    LinkTestFolder (const LinkTestFolder&) = delete;
    LinkTestFolder& operator= (const LinkTestFolder&) = delete;

    // The short timings, and an inter-process lock of this test process's own: test programs run in
    // parallel and must not skip each other's syncs.
    static LinkService::Settings testSettings();

    // Points the service at this address through EKKORA_LINK_URL. Only while no service runs.
    static void useServer (const juce::String& address);
    static void useServer (const LinkServerProcess& server) { useServer (server.baseUrl()); }

    // A token the server accepts, from a code that the phone shows.
    static juce::String linkToken (const LinkServerProcess& server);

    // Writes "link.json" as a linked installation that already has these rooms, before the service is made.
    void writeLinked (const juce::String& token, const std::map<juce::String, juce::String>& have = {}) const;

    juce::File library() const { return support.getChildFile ("Library"); }
    juce::var stateJson() const { return juce::JSON::parse (support.getChildFile ("link.json")); }

    // Every file in the Library with its bytes, by path relative to the Library.
    std::map<juce::String, juce::MemoryBlock> libraryFiles() const;

    // The logged requests of one kind, in order.
    static juce::Array<juce::var> requestsOf (const LinkServerProcess& server, const juce::String& kind);

    // Waits until the service thread has finished a whole pass begun after this call; false when
    // it had not within the limit.
    static bool settle (LinkService& service, std::chrono::milliseconds limit = std::chrono::seconds (10));

private:
    juce::String previousSupport, previousUrl;
};
