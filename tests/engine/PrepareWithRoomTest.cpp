/*
 * Checks that prepareToPlay with a loaded room installs all three engines at the new rate and
 * leaves every mailbox slot empty. It also checks that the first block after each prepare already
 * plays the room, and that without a room nothing is built. expectedReverb works out the reverb's
 * answer to a unit impulse. It rebuilds the response and applies the engine's normalisation, so
 * block output can be compared sample for sample.
 */
#include "RoomFixtures.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace fixtures;

namespace
{
// What the reverb engine plays for a unit impulse: the built response, normalised by the engine to
// 0.125 over the square root of its louder channel's energy.
std::vector<std::vector<float>> expectedReverb (EkkoraProcessor& processor)
{
    processor.rebuildReverb();
    const auto record = takeRecord (processor.reverbMailbox);
    // Energy, not peak, sets the scale. A louder channel of energy 4 gives 0.125 / 2 = 0.0625,
    // applied to both channels so their balance holds.
    double loudest = 0;

    for (int c = 0; c < 2; ++c)
    {
        double energy = 0;

        for (float v : channel (*record, c))
            energy += (double) v * v;

        loudest = std::max (loudest, energy);
    }

    std::vector<std::vector<float>> expected;

    for (int c = 0; c < 2; ++c)
    {
        auto samples = channel (*record, c);

        for (auto& v : samples)
            v = (float) (v * 0.125 / std::sqrt (loudest));

        expected.push_back (samples);
    }

    return expected;
}

RoomSpec reverbRoom()
{
    RoomSpec spec;
    spec.left = decayingNoise (24000, 0, 48000.0, 0.3, 41);
    // RT60 at mid frequencies, in seconds.
    spec.rt60Mid = 0.3;
    return spec;
}
} // namespace

TEST (PrepareWithRoom, EndsWithAllThreeEnginesLoadedAndTheirSlotsEmpty)
{
    EkkoraProcessor processor;
    ASSERT_TRUE (load (processor, reverbRoom()));
    // Loading posts records before any prepare, so they wait in their slots until a prepare drains
    // them.
    EXPECT_NE (processor.reverbMailbox.slot.load(), nullptr);
    EXPECT_NE (processor.eqMailbox.slot.load(), nullptr) << "the EQ filter is built at the default rate until then";

    for (double rate : { 44100.0, 96000.0 })
    {
        processor.prepareToPlay (rate, 512);

        // Checked for each rate, so a second prepare at a new rate must rebuild and install again,
        // not only the first.
        EXPECT_TRUE (processor.reverbReady && processor.roomReady && processor.eqReady) << rate;

        for (auto* mailbox : { &processor.reverbMailbox, &processor.roomMailbox, &processor.eqMailbox })
            EXPECT_EQ (mailbox->slot.load(), nullptr) << rate;

        // builtEqRate tracks the rate the EQ filter was last built for; it must follow each
        // prepare.
        EXPECT_EQ (processor.builtEqRate, rate);
    }
}

TEST (PrepareWithRoom, WithoutARoomNothingIsBuiltAndNothingIsReady)
{
    EkkoraProcessor processor;
    processor.prepareToPlay (48000.0, 512);
    EXPECT_FALSE (processor.reverbReady || processor.roomReady || processor.eqReady);
    EXPECT_EQ (processor.viewVersion, 0);
}

TEST (PrepareWithRoom, FirstBlockAfterEveryPrepareAlreadyPlaysTheRoom)
{
    EkkoraProcessor processor;
    setParameter (processor, "mix", 100.0f);
    ASSERT_TRUE (load (processor, reverbRoom()));

    for (double rate : { 48000.0, 96000.0, 44100.0 })
    {
        processor.prepareToPlay (rate, 512);

        juce::AudioBuffer<float> block (2, 512);
        block.clear();
        block.setSample (0, 0, 1.0f);
        block.setSample (1, 0, 1.0f);
        juce::MidiBuffer midi;
        processor.processBlock (block, midi);

        // Computed after the block is played, so the expected response comes from the state that
        // prepare at this rate left.
        const auto expected = expectedReverb (processor);
        // The first sample's magnitude is the reference: the match must hold to 0.1% of it.
        const float scale = std::abs (expected[0][0]);

        for (int c = 0; c < 2; ++c)
        {
            float worst = 0, tail = 0;

            for (int i = 0; i < 512; ++i)
            {
                worst = std::max (worst, std::abs (block.getSample (c, i) - expected[(size_t) c][(size_t) i]));

                // Sample 0 is left out, since a pass-through would put its whole impulse there.
                // The remaining 511 samples must add up to more than ten times the first, which
                // only a wet response reaches.
                if (i > 0)
                    tail += std::abs (block.getSample (c, i));
            }

            EXPECT_LT (worst, 1e-3f * scale) << rate << " channel " << c;
            EXPECT_GT (tail, 10.0f * scale) << "a dry impulse has nothing after its first sample";
        }
    }
}
