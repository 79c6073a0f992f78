#include "HostCalls.h"
#include "HostedPlugin.h"
#include "HostedState.h"
#include "Watchdog.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <thread>

namespace
{
using hosting::Format;

constexpr int rounds = 40, restoresPerRound = 4, secondsPerStage = 20;

// Rooms of different lengths in different modes, so that each restore replaces every response.
const hosting::Session sessions[] = {
    { "kitchen", { "mode=reverb", "size=140", "decay=60" } },
    { "laundromat", { "mode=delay", "feedback=80", "room=90" } },
    { "wine-bar", { "mode=eq", "eqLinear=on", "eqAmount=-50", "eqSmooth=1" } },
};

// Knobs a user turns in the host's generic editor while audio runs; each one makes the plug-in's timer
// rebuild part of the room's material on the plug-in's own message thread.
const std::pair<const char*, float> knobTurns[] = {
    { "Size", 0.9f },      { "Amount", 0.1f }, { "Decay", 0.2f },        { "Linear phase", 1.0f },
    { "Smoothing", 0.0f }, { "Size", 0.1f },   { "Amount", 0.95f },      { "Decay", 1.0f },
    { "Smoothing", 1.0f }, { "Size", 0.5f },   { "Linear phase", 0.0f }, { "Amount", 0.5f },
};

// Where a round prepares the plug-in. Ardour activates a VST3 from its processing path, and JUCE's VST3
// host takes the MessageManagerLock to prepare, so its message loop keeps running meanwhile (it asserts
// the message thread in debug builds). JUCE's LV2 host replaces its plug-in instance when it prepares,
// while its message thread may still be posting parameters to the old one, so it must prepare there.
bool preparesOnAudioThread (Format format)
{
    return format == Format::vst3;
}

// The audio side of one round: prepare if asked to, then play with a parameter automated until told to
// stop. The host looks the parameter up beforehand on its message thread: asking a VST3 for a
// parameter's name calls its edit controller, which belongs to that thread.
struct AudioSide
{
    juce::AudioProcessorParameter* automated = nullptr;
    std::atomic<bool> prepared { false }, stop { false }, finished { false }, finite { true };
    std::atomic<int> blocks { 0 };

    void play (juce::AudioPluginInstance& plugin, double rate, int blockSize, bool prepare)
    {
        if (prepare)
            plugin.prepareToPlay (rate, blockSize);

        prepared = true;
        juce::AudioBuffer<float> block (2, blockSize);
        juce::MidiBuffer midi;
        juce::Random random (blockSize);

        while (! stop)
        {
            for (int c = 0; c < 2; ++c)
                for (int i = 0; i < blockSize; ++i)
                    block.setSample (c, i, random.nextFloat() - 0.5f);

            if (blocks % 8 == 0)
                automated->setValueNotifyingHost (random.nextFloat());

            hosting::processAsHost (plugin, block, midi);
            finite = finite && std::isfinite (block.getMagnitude (0, blockSize));
            ++blocks;

            // Twice as fast as real time: a paced audio thread, leaving the machine's cores to the others.
            std::this_thread::sleep_for (std::chrono::microseconds ((int) (blockSize * 500000.0 / rate)));
        }

        finished = true;
    }
};

// Makes the plug-in's editor and deletes it again, as a host does when the user opens and closes its
// window. JUCE's VST3 host has the plug-in make its real editor without a display; JUCE's LV2 host
// embeds the plug-in's X11 window as soon as it makes an editor, which needs a display (and, on a bare
// virtual one, a window manager), so LV2 editors are left out.
void openAndCloseEditor (juce::AudioPluginInstance& plugin, Format format)
{
    if (format == Format::lv2)
        return;

    const std::unique_ptr<juce::AudioProcessorEditor> editor (plugin.createEditorIfNeeded());
    hosting::pumpMessagesUntil ([] { return false; }, 10);
}

// The host's message thread before a restore: a knob turned, now and then the editor opened and closed,
// and a wait of up to one period of the plug-in's 66 ms timer, so that restores begin at every point of
// the rebuild the knob set off.
void userActivity (juce::AudioPluginInstance& plugin, Format format, int step, juce::Random& random)
{
    const auto& [name, fraction] = knobTurns[(size_t) step % std::size (knobTurns)];
    hosting::setNormalised (plugin, name, fraction);

    if (step % 4 == 0)
        openAndCloseEditor (plugin, format);

    hosting::pumpMessagesUntil ([] { return false; }, random.nextInt (70));
}

class HostedStress : public ::testing::TestWithParam<Format>
{
};
} // namespace

// A session as hosts run it. The host's message thread restores saved rooms and turns knobs (JUCE's
// hosting wants state and editors on its message thread; parameters may change on any), while the
// plug-in's own message thread runs the processor's timer and an audio thread plays (and for a VST3
// prepares) the plug-in, round after round, at changing rates and block sizes. No round may crash, hang
// or play anything but finite samples.
TEST_P (HostedStress, RestoringRoomsWhileThePluginRunsNeitherCrashesNorHangs)
{
    const auto format = hosting::formatName (GetParam());
    juce::String error;
    const auto plugin = hosting::loadPlugin (GetParam(), error);
    ASSERT_NE (plugin, nullptr) << error;

    std::vector<juce::MemoryBlock> hostStates;

    for (const auto& session : sessions)
    {
        juce::MemoryBlock saved;
        ASSERT_TRUE (hosting::savedState (session, saved, error)) << error;
        hostStates.push_back (hosting::hostStateFor (*plugin, saved));
        ASSERT_FALSE (hostStates.back().isEmpty());
    }

    Watchdog watchdog;
    juce::Random random (7);

    for (int round = 0; round < rounds; ++round)
    {
        const auto where = format + " round " + std::to_string (round + 1) + " of " + std::to_string (rounds) + ": ";
        const double rate = round % 2 == 0 ? 48000.0 : 44100.0;
        const int blockSize = 256 << (round % 3);
        AudioSide audio;
        audio.automated = hosting::findParameter (*plugin, "Mix");
        ASSERT_NE (audio.automated, nullptr);

        const bool onAudioThread = preparesOnAudioThread (GetParam());
        watchdog.expect (where + "preparing on the " + (onAudioThread ? "audio" : "message") + " thread", secondsPerStage);

        if (! onAudioThread)
            plugin->prepareToPlay (rate, blockSize);

        std::thread audioThread ([&] { audio.play (*plugin, rate, blockSize, onAudioThread); });
        hosting::pumpMessagesUntil ([&] { return audio.prepared.load(); }, secondsPerStage * 1000);

        for (int restore = 0; restore < restoresPerRound; ++restore)
        {
            const auto& state = hostStates[(size_t) (round + restore) % hostStates.size()];
            watchdog.expect (where + "restoring state " + std::to_string (restore + 1), secondsPerStage);
            userActivity (*plugin, GetParam(), round * restoresPerRound + restore, random);
            plugin->setStateInformation (state.getData(), (int) state.getSize());
        }

        watchdog.expect (where + "stopping the audio thread", secondsPerStage);
        audio.stop = true;
        hosting::pumpMessagesUntil ([&] { return audio.finished.load(); }, secondsPerStage * 1000);
        audioThread.join();

        EXPECT_GT (audio.blocks.load(), 0) << where << "no block was played";
        EXPECT_TRUE (audio.finite.load()) << where << "the output was not finite";
    }

    watchdog.clear();
    plugin->releaseResources();
}

INSTANTIATE_TEST_SUITE_P (Formats, HostedStress, ::testing::Values (Format::vst3, Format::lv2),
                          [] (const auto& info) { return hosting::formatName (info.param); });
