#pragma once

// What the link service's tests share: a support folder and a link server of their own for each
// test, settings that keep deadlines short, a room factory, and ways to wait for the service thread
// and for callbacks on the message thread (the test's main thread).

#include "common/LinkServerProcess.h"
#include "common/LinkTestFolder.h"
#include "common/MessageLoop.h"
#include "common/TempFolder.h"
#include "link/LinkService.h"
#include "link/LinkStateFile.h"
#include "link/LinkTexts.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <map>
#include <memory>
#include <optional>

using namespace std::chrono_literals;

// Counts the service's change messages on the message thread.
struct ChangeCounter : juce::ChangeListener
{
    std::atomic<int> count { 0 };
    void changeListenerCallback (juce::ChangeBroadcaster*) override { ++count; }
};

// A callback's arguments once it was called on the message thread, and on which thread it ran.
template <typename... Args>
struct Answer
{
    std::optional<std::tuple<Args...>> values;
    bool onMessageThread = false;
    int calls = 0;

    std::function<void (Args...)> callback()
    {
        return [this] (Args... args) {
            values.emplace (args...);
            onMessageThread = juce::MessageManager::getInstance()->isThisTheMessageThread();
            ++calls;
        };
    }

    bool arrived() const { return values.has_value(); }

    template <size_t i>
    const auto& get() const
    {
        return std::get<i> (*values);
    }
};

using DoneAnswer = Answer<bool, juce::String>;
using CodeAnswer = Answer<juce::String, juce::Time, juce::String>;
using FeedAnswer = Answer<juce::Array<juce::var>, juce::String>;

// The other installation (tests/link/client/SyncClient.cpp), run as a process of its own with this
// process's environment: the same support folder and server.
class HelperProcess
{
public:
    explicit HelperProcess (const juce::StringArray& arguments);
    ~HelperProcess();

    // The next line it printed, without its end; empty when it ended first.
    juce::String readLine();

    bool isRunning() const { return process.isRunning(); }

    // Waits for it to end; true when it ended with exit code 0 in time.
    bool finish (int limitMs = 30000);

private:
    juce::ChildProcess process;
};

class LinkServiceTest : public ::testing::Test, public LinkTestFolder
{
protected:
    LinkServiceTest() : LinkTestFolder ("ekkora-link-service") {}

    // A server whose phone holds the given rooms (written as files into a folder of their own).
    std::unique_ptr<LinkServerProcess> startServer (const std::vector<juce::MemoryBlock>& phoneRooms = {},
                                                    const std::vector<juce::MemoryBlock>& community = {});

    LinkState state() const { return readLinkState (support.getChildFile ("link.json")); }

    // Requests a sync and waits until the pass after it is over.
    static bool syncNow (LinkService& service, std::chrono::milliseconds limit = 10s);

    // Room files made to order: a second of decaying noise with this name, distinct per seed.
    static juce::MemoryBlock roomNamed (const juce::String& name, int seed = 1);
    static juce::MemoryBlock starterBytes (const juce::String& fileStem);

    template <typename Answered>
    static bool waitFor (const Answered& answer, std::chrono::milliseconds limit = 10s)
    {
        return runMessageLoopUntil ([&answer] { return answer.arrived(); }, limit);
    }

};
