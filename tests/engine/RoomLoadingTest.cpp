/*
 * Loads fixture rooms from bytes and from files written into a fresh temporary folder for each
 * test. A file load must move the mode parameter to the room's type and notify listeners. A bytes
 * load with applyRoomMode false publishes the room's facts but leaves mode at 0 and roomFile
 * empty. Files that fail must give their fixed sentence and leave room, path and view as they
 * were. The last tests fix how far viewVersion rises per load and when the linear EQ latency is
 * reported.
 */
#include "common/TempFolder.h"
#include "RoomFixtures.h"

#include <gtest/gtest.h>

using namespace fixtures;

namespace
{
// Keeps the normalised values host listeners receive for parameter index 0, which these tests
// treat as mode; with three choices, mode m arrives as m / 2, so 0, 0.5 or 1.
struct ModeChanges : juce::AudioProcessorListener
{
    void audioProcessorParameterChanged (juce::AudioProcessor*, int index, float value) override
    {
        if (index == 0)
            values.push_back (value);
    }

    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}

    std::vector<float> values;
};

class RoomLoading : public ::testing::Test
{
protected:
    void SetUp() override
    {
        folder = makeUniqueTempFolder ("ekkora-rooms");
        ASSERT_TRUE (folder.createDirectory());
    }

    void TearDown() override { folder.deleteRecursively(); }

    juce::File write (const juce::String& name, const juce::MemoryBlock& bytes)
    {
        auto file = folder.getChildFile (name);
        file.replaceWithData (bytes.getData(), bytes.getSize());
        return file;
    }

    // Every room shares the same mono noise burst of 4800 samples (0.1 s at 48 kHz, peak at sample
    // 10), so only name, type and taps differ between them.
    static RoomSpec room (const std::string& name, const std::string& type = "reverb")
    {
        RoomSpec spec;
        spec.left = decayingNoise (4800, 10, 48000.0, 0.05, 21);
        spec.name = name;
        spec.type = type;
        spec.taps = { { 0.01, 1.0 }, { 0.02, 0.5 } };
        return spec;
    }

    juce::File folder;
};
} // namespace

TEST_F (RoomLoading, FileSwitchesModeToTheRoomsTypeAndTellsTheHost)
{
    const struct
    {
        const char* type;
        int mode;
    } cases[] = { { "delay", 1 }, { "eq", 2 }, { "reverb", 0 }, { "Delay", 0 } };

    for (const auto& c : cases)
    {
        EkkoraProcessor processor;
        // Starts one step away from the expected mode (expected 2 starts at (2 + 1) % 3 = 0), so
        // the load has to change it and send a notification.
        setParameter (processor, "mode", (float) ((c.mode + 1) % 3));
        ModeChanges changes;
        processor.addListener (&changes);

        const auto file = write ("Kitchen.ekkora", roomBytes (room ("Kitchen", c.type)));
        juce::String error;
        ASSERT_TRUE (processor.loadFile (file, error)) << error;

        EXPECT_EQ (juce::roundToInt (valueOf (processor, "mode")), c.mode) << c.type;
        ASSERT_FALSE (changes.values.empty()) << c.type;
        EXPECT_NEAR (changes.values.back(), c.mode / 2.0f, 1e-6f) << c.type;
        EXPECT_EQ (processor.roomFile, file.getFullPathName());
        EXPECT_TRUE (processor.roomLoaded);
        processor.removeListener (&changes);
    }
}

TEST_F (RoomLoading, BytesPublishTheRoomFactsForTheEditor)
{
    EkkoraProcessor processor;
    auto spec = room ("Wine Cellar", "delay");
    // With applyRoomMode false the facts still reach view, but mode keeps its default 0, and with
    // no file roomFile stays empty.
    ASSERT_TRUE (load (processor, spec, false));

    const juce::ScopedLock lock (processor.viewLock);
    EXPECT_TRUE (processor.view.hasRoom);
    EXPECT_EQ (processor.view.name, "Wine Cellar");
    EXPECT_EQ (processor.view.creator, "tester");
    EXPECT_EQ (processor.view.type, "delay");
    EXPECT_EQ (processor.view.grade, "B");
    EXPECT_EQ (processor.view.taps, spec.taps);
    EXPECT_EQ (juce::roundToInt (valueOf (processor, "mode")), 0) << "bytes loaded without the room's mode";
    EXPECT_TRUE (processor.roomFile.isEmpty());
}

TEST_F (RoomLoading, UnreadableOrForeignFilesFailWithTheirSentenceAndKeepThePreviousRoom)
{
    EkkoraProcessor processor;
    const auto good = write ("Kitchen.ekkora", roomBytes (room ("Kitchen")));
    juce::String error;
    ASSERT_TRUE (processor.loadFile (good, error));
    // Keeps the room pointer and viewVersion so each failing case can be shown to change neither.
    const auto current = processor.room;
    const int version = processor.viewVersion;

    using namespace roombytes;
    // The cases are a missing file and a folder, which cannot be opened; text and a plain WAV
    // without the room chunk; and a room whose data chunk holds no samples. Each case has its own
    // sentence.
    const struct
    {
        juce::File file;
        juce::String error;
    } cases[] = {
        { folder.getChildFile ("Hall.ekkora"), "Couldn't open Hall.ekkora." },
        { folder, "Couldn't open " + folder.getFileName() + "." },
        { write ("notes.ekkora", block ("just some text, no room")), "This isn't a Ekkora file." },
        { write ("plain.wav", block (riff (floatFmt() + data (floatSamples (ramp (32)))))),
          "This file has no Ekkora room inside it." },
        { write ("silent.ekkora", block (riff (floatFmt() + ekrm (minimalJson()) + data ({})))),
          "The room's audio couldn't be read." },
    };

    for (const auto& c : cases)
    {
        // Cleared so that each case must write its own sentence.
        error.clear();
        EXPECT_FALSE (processor.loadFile (c.file, error)) << c.error;
        EXPECT_EQ (error, c.error);
        EXPECT_EQ (processor.room, current) << c.error;
        EXPECT_EQ (processor.roomFile, good.getFullPathName()) << c.error;
        EXPECT_EQ (processor.viewVersion, version) << c.error;
        EXPECT_EQ (processor.view.name, "Kitchen");
    }
}

// The reverb build, the EQ build and the load itself each announce new facts, prepared or not.
TEST_F (RoomLoading, ViewVersionRisesByThreeBeforeAndAfterPreparing)
{
    EkkoraProcessor processor;
    int version = processor.viewVersion;
    ASSERT_TRUE (load (processor, room ("First")));
    // Three bumps with no prepareToPlay yet; the second load checks the same count once the
    // engines are prepared.
    EXPECT_EQ (processor.viewVersion, version + 3);

    processor.prepareToPlay (48000.0, 256);
    version = processor.viewVersion;
    ASSERT_TRUE (load (processor, room ("Second")));
    EXPECT_EQ (processor.viewVersion, version + 3);
}

TEST_F (RoomLoading, LoadingInEqModeReportsTheLinearFilterLatencyAtOnce)
{
    EkkoraProcessor processor;
    // eqLinear is set before preparing, and latency stays 0 until a room loads. Loading the eq
    // room switches mode to 2 and reports 4096 samples with no further prepareToPlay.
    setParameter (processor, "eqLinear", 1.0f);
    processor.prepareToPlay (44100.0, 512);
    EXPECT_EQ (processor.getLatencySamples(), 0);

    ASSERT_TRUE (load (processor, room ("Booth", "eq")));
    EXPECT_EQ (processor.getLatencySamples(), 4096);
}
