#include "HostCalls.h"
#include "HostedPlugin.h"
#include "Watchdog.h"
#include "common/AllocationCounter.h"

#include <gtest/gtest.h>

#include <atomic>
#include <iostream>
#include <thread>

namespace
{
using hosting::Format;

constexpr int preparedMaximum = 2048, blocksPerCase = 200;

struct Tally
{
    const char* mode;
    int blockSize;
    allocations::Counts counts;
};

// Plays the given number of blocks of each size in each mode on the calling thread, counting what every
// processBlock call allocates and frees, the format's wrapper included. The mode changes as a host's
// automation changes it, between blocks, through the parameter the host looked up on its message thread.
std::vector<Tally> countWhilePlaying (juce::AudioPluginInstance& plugin, juce::AudioProcessorParameter& mode,
                                      int blocksPerCase)
{
    const std::pair<const char*, float> modes[] = { { "Reverb", 0.0f }, { "Delay", 0.5f }, { "EQ", 1.0f } };
    std::vector<Tally> tallies;
    juce::AudioBuffer<float> buffer (2, preparedMaximum);
    juce::MidiBuffer midi;
    juce::Random random (5);

    for (const auto& [name, fraction] : modes)
    {
        mode.setValueNotifyingHost (fraction);

        for (int blockSize : { 1, 64, 512, preparedMaximum })
        {
            allocations::resetCounts();

            for (int i = 0; i < blocksPerCase; ++i)
            {
                juce::AudioBuffer<float> block (buffer.getArrayOfWritePointers(), 2, blockSize);

                for (int c = 0; c < 2; ++c)
                    for (int s = 0; s < blockSize; ++s)
                        block.setSample (c, s, random.nextFloat() - 0.5f);

                const allocations::WatchScope watched;
                hosting::processAsHost (plugin, block, midi);
            }

            tallies.push_back ({ name, blockSize, allocations::counts() });
        }
    }

    return tallies;
}

allocations::Counts total (const std::vector<Tally>& tallies)
{
    allocations::Counts sum;

    for (const auto& tally : tallies)
    {
        sum.allocations += tally.counts.allocations;
        sum.releases += tally.counts.releases;
    }

    return sum;
}

class HostedAllocations : public ::testing::TestWithParam<Format>
{
};
} // namespace

// Neither the processor nor the format's wrapper may touch the heap on the audio thread, in any mode or
// block size up to the prepared maximum, with a room playing.
TEST_P (HostedAllocations, ProcessBlockNeitherAllocatesNorFrees)
{
    juce::String error;
    const auto plugin = hosting::loadPlugin (GetParam(), error);
    ASSERT_NE (plugin, nullptr) << error;
    ASSERT_TRUE (hosting::restoreSession (*plugin, { "kitchen", { "mode=reverb", "mix=50" } }, error)) << error;
    plugin->prepareToPlay (48000.0, preparedMaximum);
    auto* mode = hosting::findParameter (*plugin, "Mode");
    ASSERT_NE (mode, nullptr);

    Watchdog watchdog;
    watchdog.expect (hosting::formatName (GetParam()) + " playing for the allocation count", 120);
    std::vector<Tally> firstPass, tallies;
    std::atomic<bool> finished { false };

    // The first pass over every case is not held against the plug-in: JUCE's VST3 host sizes its
    // channel lists in its first calls after preparing, and glibc gives a loaded library's thread-local
    // storage its memory when a thread first touches it (the VST3 wrapper's, at the first parameter
    // change). Both happen once per thread, not per block.
    std::thread audio ([&] {
        firstPass = countWhilePlaying (*plugin, *mode, 1);
        tallies = countWhilePlaying (*plugin, *mode, blocksPerCase);
        finished = true;
    });

    // The host keeps its message thread running, as it would while audio plays.
    hosting::pumpMessagesUntil ([&] { return finished.load(); }, 200000);
    audio.join();
    watchdog.clear();
    plugin->releaseResources();

    const auto format = hosting::formatName (GetParam());
    std::cout << format << " first pass: " << total (firstPass).allocations << " allocations, "
              << total (firstPass).releases << " releases in " << firstPass.size() << " blocks" << std::endl;

    for (const auto& tally : tallies)
        std::cout << format << " " << tally.mode << ", blocks of " << tally.blockSize << ": "
                  << (double) tally.counts.allocations / blocksPerCase << " allocations and "
                  << (double) tally.counts.releases / blocksPerCase << " releases per block" << std::endl;

    const auto counted = total (tallies);
    EXPECT_EQ (tallies.size(), 12u);
    EXPECT_EQ (counted.allocations, 0) << "allocations in " << tallies.size() * blocksPerCase << " blocks";
    EXPECT_EQ (counted.releases, 0) << "releases in " << tallies.size() * blocksPerCase << " blocks";
}

INSTANTIATE_TEST_SUITE_P (Formats, HostedAllocations, ::testing::Values (Format::vst3, Format::lv2),
                          [] (const auto& info) { return hosting::formatName (info.param); });
