/*
 * A stereo reverb room must sound like the direct convolution of its rebuilt response, trimmed and
 * normalised, across every rendered sample. A delay room's taps must come out as single exact
 * echoes at fixed sample positions. A room loaded before any prepareToPlay must let every mode
 * pass audio through bit for bit.
 */
#include "RoomFixtures.h"
#include "SignalPathHarness.h"

// Rooms loaded the way the editor loads them, heard through processBlock.

TEST (RoomPlayback, ALoadedReverbRoomPlaysItsBuiltResponseFromTheFirstBlock)
{
    EkkoraProcessor processor;
    fixtures::RoomSpec room;
    room.left = fixtures::decayingNoise (4800, 40, 48000.0, 0.05, 1);
    room.right = fixtures::decayingNoise (4800, 40, 48000.0, 0.05, 2);
    ASSERT_TRUE (fixtures::load (processor, room));
    harness::setParameter (processor, "mix", 100.0f);
    processor.prepareToPlay (harness::rate, 512);

    // A second build from the same room and parameters is the response the engine was given.
    processor.rebuildReverb();
    // Taking the record out of reverbMailbox gives the test the built buffer; asPlayed then trims
    // it and scales it by 0.125 over the root energy of the stronger channel.
    const auto built = fixtures::takeRecord (processor.reverbMailbox);
    const auto expected = harness::asPlayed (built->buffer);

    // 9000 samples of stereo noise are rendered in 512-sample blocks, so the comparison spans 18
    // blocks starting with the first.
    auto buffer = harness::noise (2, 9000, 3);
    const auto input = buffer;
    harness::render (processor, buffer);

    for (int c = 0; c < 2; ++c)
    {
        const auto reference = harness::convolve (input.getReadPointer (c), 9000, expected[(size_t) c]);
        double error = 0.0, energy = 0.0;

        for (int i = 0; i < 9000; ++i)
        {
            error += std::pow (buffer.getSample (c, i) - reference[(size_t) i], 2.0);
            energy += reference[(size_t) i] * reference[(size_t) i];
        }

        // The residual must sit 90 dB below the reference energy in each channel, which means
        // error / energy under 1e-9.
        EXPECT_LT (10.0 * std::log10 (error / energy), -90.0) << "channel " << c;
    }
}

TEST (RoomPlayback, ADelayRoomsReflectionsBecomeEchoesOnTheBeat)
{
    EkkoraProcessor processor;
    fixtures::RoomSpec room;
    room.type = "delay";
    room.left = fixtures::decayingNoise (4800, 40, 48000.0, 0.05, 5);
    room.taps = { { 0.010, 0.9 }, { 0.030, 0.6 } };
    ASSERT_TRUE (fixtures::load (processor, room));
    // load applied the room's type, so delay mode is 1 before any parameter is set by hand.
    ASSERT_EQ (juce::roundToInt (processor.modeParam->load()), 1);

    // Sync on with division 5, full wet, unit width, flat tone, and no feedback or room blend, so
    // nothing but the taps can reach the output.
    for (auto [id, value] : { std::pair { "sync", 1.0f }, { "division", 5.0f }, { "mix", 100.0f },
                              { "width", 100.0f }, { "tone", 0.0f }, { "feedback", 0.0f }, { "room", 0.0f } })
        harness::setParameter (processor, id, value);

    processor.prepareToPlay (harness::rate, 512);

    // A unit impulse at sample 0 on both channels. Exactly two nonzero samples may follow: tap
    // gain 0.9 at 24000 and 0.6 at 48000. At mix 100 the dry impulse must not appear.
    auto buffer = harness::impulse (2, 50000);
    harness::render (processor, buffer);

    for (int c = 0; c < 2; ++c)
    {
        std::vector<std::pair<int, float>> heard;

        for (int i = 0; i < 50000; ++i)
            if (buffer.getSample (c, i) != 0.0f)
                heard.emplace_back (i, buffer.getSample (c, i));

        const std::vector<std::pair<int, float>> expected { { 24000, 0.9f }, { 48000, 0.6f } };
        EXPECT_EQ (heard, expected) << "channel " << c;
    }
}

TEST (RoomPlayback, BlocksBeforeTheFirstPrepareToPlayPassThrough)
{
    EkkoraProcessor processor;
    fixtures::RoomSpec room;
    room.type = "delay";
    room.left = fixtures::decayingNoise (4800, 40, 48000.0, 0.05, 8);
    room.taps = { { 0.010, 0.9 }, { 0.030, 0.6 } };
    // The room is loaded but prepareToPlay is never called. In each mode from 0 to 2, a 256-sample
    // noise block must come back unchanged.
    ASSERT_TRUE (fixtures::load (processor, room));

    for (int mode = 0; mode < 3; ++mode)
    {
        SCOPED_TRACE (mode);
        harness::setParameter (processor, "mode", (float) mode);
        auto buffer = harness::noise (2, 256, mode);
        const auto input = buffer;
        juce::MidiBuffer midi;
        processor.processBlock (buffer, midi);

        for (int c = 0; c < 2; ++c)
            EXPECT_TRUE (harness::bitIdentical (buffer.getReadPointer (c), input.getReadPointer (c), 256));
    }
}
