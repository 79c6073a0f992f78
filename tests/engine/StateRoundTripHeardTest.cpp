#include "RoomFixtures.h"
#include "SignalPathHarness.h"

#include <gtest/gtest.h>

#include <cstring>

// A reopened song must sound exactly as it was saved: the state of a processor playing a room with
// every parameter away from its default, restored into a new processor, renders the same samples.

namespace
{
void setEverythingAwayFromDefaults (EkkoraProcessor& processor, float mode)
{
    const std::pair<const char*, float> values[] = {
        { "mix", 61.0f },    { "predelay", 35.0f }, { "size", 121.0f },  { "decay", 68.0f },   { "tone", -32.0f },
        { "width", 143.0f }, { "division", 5.0f },  { "sync", 0.0f },    { "timeMs", 420.0f }, { "feedback", 57.0f },
        { "room", 44.0f },   { "eqAmount", -63.0f }, { "eqLinear", 1.0f }, { "eqSmooth", 1.0f }, { "mode", mode },
    };

    for (const auto& [id, value] : values)
        setParameter (processor, id, value);

    processor.timerCallback();
}

fixtures::RoomSpec stereoRoom()
{
    fixtures::RoomSpec room;
    room.left = fixtures::decayingNoise (14400, 40, 48000, 0.25, 8);
    room.right = fixtures::decayingNoise (14400, 40, 48000, 0.25, 9);
    room.taps = { { 0.003, 0.8 }, { 0.007, 1.0 }, { 0.015, -0.5 } };
    room.tone = { { 60.0, 5.0 }, { 700.0, -2.0 }, { 6000.0, 3.0 } };
    return room;
}

// The state of a processor playing the room in the mode with every parameter away from its default.
juce::MemoryBlock savedAwayFromDefaults (const fixtures::RoomSpec& room, float mode)
{
    EkkoraProcessor saved;
    EXPECT_TRUE (fixtures::load (saved, room));
    setEverythingAwayFromDefaults (saved, mode);
    juce::MemoryBlock state;
    saved.getStateInformation (state);
    return state;
}

juce::AudioBuffer<float> noise (int samples)
{
    juce::Random random (17);
    juce::AudioBuffer<float> audio (2, samples);

    for (int c = 0; c < 2; ++c)
        for (int i = 0; i < samples; ++i)
            audio.setSample (c, i, i < samples / 4 ? random.nextFloat() - 0.5f : 0.0f);

    return audio;
}
} // namespace

TEST (StateRoundTrip, RestoredProcessorRendersBitIdenticalAudioInEveryMode)
{
    const auto room = stereoRoom();

    for (float mode : { 0.0f, 1.0f, 2.0f })
    {
        EkkoraProcessor saved;
        ASSERT_TRUE (fixtures::load (saved, room));
        setEverythingAwayFromDefaults (saved, mode);
        juce::MemoryBlock state;
        saved.getStateInformation (state);

        auto heardBefore = noise (48000);
        saved.prepareToPlay (harness::rate, 512);
        harness::render (saved, heardBefore);

        // Hosts reopen a song either way round: most restore the state and then prepare; LV2 hosts
        // prepare when they make the plug-in and restore the state after.
        for (const bool stateFirst : { true, false })
        {
            EkkoraProcessor restored;

            if (stateFirst)
                restored.setStateInformation (state.getData(), (int) state.getSize());

            restored.prepareToPlay (harness::rate, 512);

            if (! stateFirst)
                restored.setStateInformation (state.getData(), (int) state.getSize());

            auto heardAfter = noise (48000);
            harness::render (restored, heardAfter);

            for (int c = 0; c < 2; ++c)
                EXPECT_EQ (std::memcmp (heardBefore.getReadPointer (c), heardAfter.getReadPointer (c), sizeof (float) * 48000), 0)
                    << "mode " << mode << ", channel " << c << (stateFirst ? ", state first" : ", prepared first");
        }
    }
}

// A host may hand a plug-in the state of the room it already holds (on undo, say). The room is kept,
// and what the restored parameters changed is rebuilt at once: once the change has faded in, during
// silence here, an impulse is answered exactly as by a processor that restored the state afresh.
TEST (StateRoundTrip, RestoringTheRoomItHoldsRebuildsWhatTheParametersChanged)
{
    const auto room = stereoRoom();

    for (float mode : { 0.0f, 1.0f, 2.0f })
    {
        const auto state = savedAwayFromDefaults (room, mode);

        EkkoraProcessor afresh, holding;
        afresh.setStateInformation (state.getData(), (int) state.getSize());
        afresh.prepareToPlay (harness::rate, 512);
        ASSERT_TRUE (fixtures::load (holding, room));
        holding.prepareToPlay (harness::rate, 512);
        holding.setStateInformation (state.getData(), (int) state.getSize());

        juce::AudioBuffer<float> heardAfresh (2, 96000), heardHolding (2, 96000);
        heardAfresh.clear();
        heardAfresh.setSample (0, 48000, 1.0f);
        heardAfresh.setSample (1, 48000, 1.0f);
        heardHolding.makeCopyOf (heardAfresh);
        harness::render (afresh, heardAfresh);
        harness::render (holding, heardHolding);

        for (int c = 0; c < 2; ++c)
            EXPECT_EQ (std::memcmp (heardAfresh.getReadPointer (c), heardHolding.getReadPointer (c), sizeof (float) * 96000), 0)
                << "mode " << mode << ", channel " << c;
    }
}
