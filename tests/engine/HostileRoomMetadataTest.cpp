#include "RoomFixtures.h"
#include "SignalPathHarness.h"
#include "rooms/MetadataLimits.h"
#include "rooms/RoomFile.h"

#include <gtest/gtest.h>

#include <cmath>

// Rooms come from phones, the community and any file a user drops, so their metadata is outside
// input. A tap gain of -1e308 once became -inf in float and turned every output sample of the Delay
// mode into NaN, the dry signal included. Every number that reaches the build or the signal path is
// finite and within its range, and such rooms still load.

namespace
{
std::string roomJson (const std::string& rt60, const std::string& tapT, const std::string& tapG, const std::string& toneF,
                      const std::string& toneDb)
{
    return R"({"format":"ekkora","name":"Hostile","type":"delay","rt60_mid":)" + rt60 + R"(,"taps":[{"t":0.002,"g":1},{"t":)"
           + tapT + R"(,"g":)" + tapG + R"(},{"t":0.02,"g":0.5}],"tone":[[100,-3],[)" + toneF + "," + toneDb
           + R"(],[5000,2]]})";
}

juce::MemoryBlock roomWith (const std::string& json)
{
    auto samples = fixtures::decayingNoise (4800, 20, 48000, 0.1, 9);
    return roombytes::block (roombytes::canonicalRoom (json, samples, 48000));
}

void expectWithinLimits (const EkkoraData& room)
{
    using namespace roomlimits;
    EXPECT_TRUE (room.rt60Mid >= 0.0 && room.rt60Mid <= longestRt60) << room.rt60Mid;

    for (const auto& [t, g] : room.taps)
    {
        EXPECT_TRUE (t >= 0.0 && t <= latestTap) << t;
        EXPECT_TRUE (g >= -strongestTapGain && g <= strongestTapGain) << g;
    }

    for (const auto& [f, db] : room.tone)
    {
        EXPECT_TRUE (f >= 0.0 && f <= highestToneFrequency) << f;
        EXPECT_TRUE (db >= -loudestToneLevel && db <= loudestToneLevel) << db;
    }
}

bool allFinite (const juce::AudioBuffer<float>& buffer)
{
    for (int c = 0; c < buffer.getNumChannels(); ++c)
        for (int i = 0; i < buffer.getNumSamples(); ++i)
            if (! std::isfinite (buffer.getSample (c, i)))
                return false;

    return true;
}
} // namespace

TEST (HostileRoomMetadata, EveryNumberIsHeldFiniteAndInRangeAndEveryModePlaysFiniteAudio)
{
    // Each hostile value goes into each numeric field in turn; the others stay ordinary.
    const char* hostile[] = { "1e308", "-1e308", "1e400", "-1e400", "5e-324", "-0.0", "\"1e308\"", "\"nan\"",
                              "true", "null", "{}", "[]", "123456789012345678901234567890" };
    const char* ordinary[] = { "0.8", "0.009", "0.7", "1000", "-2" };

    for (int field = 0; field < 5; ++field)
    {
        for (const char* value : hostile)
        {
            std::string v[5];

            for (int i = 0; i < 5; ++i)
                v[i] = i == field ? value : ordinary[i];

            const auto bytes = roomWith (roomJson (v[0], v[1], v[2], v[3], v[4]));
            EkkoraData room;
            juce::String error;
            ASSERT_TRUE (parseEkkora (bytes, room, error)) << "field " << field << " = " << value << ": " << error;
            expectWithinLimits (room);

            EkkoraProcessor processor;
            ASSERT_TRUE (processor.loadBytes (bytes, error, true));
            processor.prepareToPlay (harness::rate, 512);
            setParameter (processor, "feedback", 95.0f);
            setParameter (processor, "room", 60.0f);

            for (float mode : { 1.0f, 0.0f, 2.0f })
            {
                setParameter (processor, "mode", mode);
                processor.timerCallback();
                juce::AudioBuffer<float> audio (2, 48000);

                for (int i = 0; i < audio.getNumSamples(); ++i)
                    audio.setSample (0, i, (float) std::sin (0.03 * i)), audio.setSample (1, i, audio.getSample (0, i));

                harness::render (processor, audio);
                EXPECT_TRUE (allFinite (audio)) << "field " << field << " = " << value << ", mode " << mode;
            }
        }
    }
}

TEST (HostileRoomMetadata, RoomsWithinTheLimitsReadExactlyAsWritten)
{
    const auto bytes = roomWith (roomJson ("29.5", "8.4", "-1", "99999", "-119.5"));
    EkkoraData room;
    juce::String error;
    ASSERT_TRUE (parseEkkora (bytes, room, error));
    EXPECT_DOUBLE_EQ (room.rt60Mid, 29.5);
    EXPECT_DOUBLE_EQ (room.taps[1].first, 8.4);
    EXPECT_DOUBLE_EQ (room.taps[1].second, -1.0);
    EXPECT_DOUBLE_EQ (room.tone[1].first, 99999.0);
    EXPECT_DOUBLE_EQ (room.tone[1].second, -119.5);
}
