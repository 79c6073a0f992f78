// The link service syncing fifty starter-sized rooms from the local link server: the wall time of
// the whole pass, and the longest the message thread went without running while it ran.
//
// The probe is a 1 ms timer on the message thread that notes the longest gap between its ticks, once
// with the service idle (the baseline) and once while it syncs. It measures the service alone: the
// editor's rescan of the Library after a sync runs on the message thread too, and is not part of this.
// Registers itself; needs the framework initialised by the benchmark program's main.

#include "link/LinkService.h"
#include "link/LinkStateFile.h"

#include "EkkoraStarter.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace juce
{
// The framework's own step of its message loop (it has no public form while modal loops are off).
bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
} // namespace juce

namespace
{
constexpr int roomsToSync = 50;

// A starter room under another name: its "ekrm" chunk rewritten, so the copy is a distinct room
// with its own bytes and id. The other chunks are copied as they are.
juce::MemoryBlock renamedRoom (const juce::MemoryBlock& room, const juce::String& name)
{
    const auto* bytes = static_cast<const char*> (room.getData());
    juce::MemoryOutputStream out;
    out.write (bytes, 12);

    for (size_t at = 12; at + 8 <= room.getSize();)
    {
        const auto size = (size_t) juce::ByteOrder::littleEndianInt (bytes + at + 4);
        juce::MemoryBlock payload (bytes + at + 8, juce::jmin (size, room.getSize() - at - 8));

        if (juce::String (bytes + at, 4) == "ekrm")
        {
            auto json = juce::JSON::parse (payload.toString().trimEnd());

            if (auto* object = json.getDynamicObject())
                object->setProperty ("name", name);

            auto text = juce::JSON::toString (json, true);
            text += text.getNumBytesAsUTF8() % 2 != 0 ? " " : "";
            payload = juce::MemoryBlock (text.toRawUTF8(), text.getNumBytesAsUTF8());
        }

        out.write (bytes + at, 4);
        out.writeInt ((int) payload.getSize()); // little-endian, as RIFF wants
        out << payload;

        if (payload.getSize() % 2 != 0)
            out.writeByte (0);

        at += 8 + size + (size & 1);
    }

    auto file = out.getMemoryBlock();
    juce::MemoryOutputStream riffSize (4);
    riffSize.writeInt ((int) file.getSize() - 8);
    file.copyFrom (riffSize.getData(), 4, 4);
    return file;
}

// Fifty distinct rooms: the twenty starters, then renamed copies of them.
void writePhoneRooms (const juce::File& folder)
{
    folder.createDirectory();

    for (int i = 0; i < roomsToSync; ++i)
    {
        int size = 0;
        const auto* data = EkkoraStarter::getNamedResource (EkkoraStarter::namedResourceList[i % EkkoraStarter::namedResourceListSize], size);
        juce::MemoryBlock room (data, (size_t) size);
        const int round = i / EkkoraStarter::namedResourceListSize;

        if (round > 0)
            room = renamedRoom (room, "Starter " + juce::String (i % EkkoraStarter::namedResourceListSize) + " take " + juce::String (round + 1));

        folder.getChildFile ("room" + juce::String (i) + ".ekkora").replaceWithData (room.getData(), room.getSize());
    }
}

juce::var postJson (const juce::String& address)
{
    const auto stream = juce::URL (address).withPOSTData (juce::String())
                            .createInputStream (juce::URL::InputStreamOptions (juce::URL::ParameterHandling::inPostData)
                                                    .withHttpRequestCmd ("POST")
                                                    .withConnectionTimeoutMs (5000));
    return stream != nullptr ? juce::JSON::parse (stream->readEntireStreamAsString()) : juce::var();
}

// The local link server with the phone's rooms, on a free port, for one run.
class BenchLinkServer
{
public:
    explicit BenchLinkServer (const juce::File& phoneRooms, const juce::File& state)
    {
        process.start (juce::StringArray { EKKORA_LINK_SERVER_PROGRAM, "--port", "0", "--phone-rooms",
                                           phoneRooms.getFullPathName(), "--state", state.getFullPathName() });

        for (juce::String line; address.isEmpty() && readLine (line);)
            if (line.startsWith ("EKKORA_LINK_URL="))
                address = line.fromFirstOccurrenceOf ("=", false, false).trim();
    }

    ~BenchLinkServer()
    {
        if (address.isNotEmpty())
            postJson (address + "/control/shutdown");

        if (! process.waitForProcessToFinish (5000))
            process.kill();
    }

    const juce::String& baseUrl() const { return address; }

    // A token from a code that the phone shows, claimed as the installation would.
    juce::String linkToken() const
    {
        const auto code = postJson (address + "/control/phone/code")["code"].toString();
        return postJson (address + "/v1/codes/" + code + "/claim")["token"].toString();
    }

private:
    juce::ChildProcess process;
    juce::String address;

    bool readLine (juce::String& line)
    {
        std::string text;
        char next = 0;

        while (process.readProcessOutput (&next, 1) == 1)
        {
            if (next == '\n')
            {
                line = text;
                return true;
            }

            text += next;
        }

        return false;
    }
};

// Ticks every millisecond on the message thread and notes the gaps between its ticks: a gap is a
// time the message thread did not come round to it.
class StallProbe : private juce::Timer
{
public:
    struct Gaps
    {
        double longest = 0.0, p99 = 0.0;
        int over16ms = 0;
    };

    StallProbe()
    {
        gaps.reserve (1 << 16);
        startTimer (1);
    }

    ~StallProbe() override { stopTimer(); }

    void restart()
    {
        last = 0.0;
        gaps.clear();
    }

    Gaps measured() const
    {
        auto sorted = gaps;
        std::sort (sorted.begin(), sorted.end());
        Gaps result;

        if (! sorted.empty())
        {
            result.longest = sorted.back();
            result.p99 = sorted[(sorted.size() * 99) / 100];
            result.over16ms = (int) std::count_if (sorted.begin(), sorted.end(), [] (double gap) { return gap > 16.0; });
        }

        return result;
    }

private:
    double last = 0.0;
    std::vector<double> gaps;

    void timerCallback() override
    {
        const auto now = juce::Time::getMillisecondCounterHiRes();

        if (last > 0.0)
            gaps.push_back (now - last);

        last = now;
    }
};

template <typename Done>
void runMessageLoopUntil (Done done, double limitMs)
{
    const auto end = juce::Time::getMillisecondCounterHiRes() + limitMs;

    while (! done() && juce::Time::getMillisecondCounterHiRes() < end)
        juce::dispatchNextMessageOnSystemQueue (false);
}

void setEnvironment (const char* name, const juce::String& value)
{
    if (value.isEmpty())
        unsetenv (name);
    else
        setenv (name, value.toRawUTF8(), 1);
}

void linkSyncFiftyRooms (benchmark::State& state)
{
    const auto root = juce::File::getSpecialLocation (juce::File::tempDirectory).getNonexistentChildFile ("ekkora-link-bench", {}, false);
    const auto previousSupport = juce::SystemStats::getEnvironmentVariable ("EKKORA_SUPPORT_DIR", {});
    const auto previousServer = juce::SystemStats::getEnvironmentVariable ("EKKORA_LINK_URL", {});
    writePhoneRooms (root.getChildFile ("phone"));
    const BenchLinkServer server (root.getChildFile ("phone"), root.getChildFile ("server-state"));
    const auto token = server.linkToken();
    setEnvironment ("EKKORA_LINK_URL", server.baseUrl());
    StallProbe probe;
    StallProbe::Gaps syncing, idle;
    int synced = 0, run = 0;

    for (auto _ : state)
    {
        // A fresh support folder each time: every room is still to come.
        const auto support = root.getChildFile ("support" + juce::String (run++));
        setEnvironment ("EKKORA_SUPPORT_DIR", support.getFullPathName());
        LinkState linked;
        linked.token = token;
        writeLinkState (support.getChildFile ("link.json"), linked);

        LinkService service;
        probe.restart();
        const auto start = juce::Time::getMillisecondCounterHiRes();
        service.syncRequested = true;
        service.notify();
        runMessageLoopUntil ([&] { const auto status = service.getStatus(); return ! status.syncing && status.lastSync > 0; }, 120000.0);
        const auto took = juce::Time::getMillisecondCounterHiRes() - start;
        state.SetIterationTime (took / 1000.0);
        syncing = probe.measured();
        synced = support.getChildFile ("Library").getNumberOfChildFiles (juce::File::findFiles, "*.ekkora");

        // The same length of time with the service idle: what the machine itself does to the probe.
        probe.restart();
        runMessageLoopUntil ([] { return false; }, took);
        idle = probe.measured();
    }

    state.counters["rooms"] = synced;
    state.counters["stall_ms"] = syncing.longest;
    state.counters["stall_p99_ms"] = syncing.p99;
    state.counters["stalls_over_16ms"] = syncing.over16ms;
    state.counters["idle_stall_ms"] = idle.longest;
    state.counters["idle_p99_ms"] = idle.p99;
    setEnvironment ("EKKORA_SUPPORT_DIR", previousSupport);
    setEnvironment ("EKKORA_LINK_URL", previousServer);
    root.deleteRecursively();

    if (synced != roomsToSync)
        state.SkipWithError ("the sync did not bring every room");
}
} // namespace

// Manual time: the wall time of one whole sync pass, from the request to its end on the message thread.
BENCHMARK (linkSyncFiftyRooms)->Name ("linkSync/50rooms/serviceAlone")->Unit (benchmark::kMillisecond)
    ->Iterations (1)->Repetitions (3)->UseManualTime();
