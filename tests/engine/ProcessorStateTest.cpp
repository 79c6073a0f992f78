/*
 * Checks that the processor's saved state carries its parameters across a save and restore, has
 * the expected XML layout, and leaves every parameter as it was when handed a blob it cannot use.
 * Two helpers read a parameter's live value and capture the getStateInformation blob. Each test
 * builds fresh processors and sets parameters through setParameter before comparing.
 */
#include "PluginProcessor.h"
#include "common/SetParameter.h"

#include <gtest/gtest.h>

namespace
{
float valueOf (EkkoraProcessor& processor, const char* id)
{
    // The raw value is in the parameter's own units: after setting mix to 12, this reads 12, not a
    // normalised fraction.
    return processor.apvts.getRawParameterValue (id)->load();
}

juce::MemoryBlock stateOf (EkkoraProcessor& processor)
{
    juce::MemoryBlock state;
    processor.getStateInformation (state);
    return state;
}
} // namespace

TEST (ProcessorState, ParametersSurviveASaveAndRestore)
{
    EkkoraProcessor saved;
    setParameter (saved, "mode", 1.0f);
    setParameter (saved, "mix", 72.0f);
    setParameter (saved, "timeMs", 480.0f);
    setParameter (saved, "sync", 0.0f);
    setParameter (saved, "eqSmooth", 1.0f);
    const auto state = stateOf (saved);

    EkkoraProcessor restored;
    restored.setStateInformation (state.getData(), (int) state.getSize());

    // size and tone are never set, so their defaults must also come through the round trip
    // unchanged.
    for (const char* id : { "mode", "mix", "timeMs", "sync", "eqSmooth", "size", "tone" })
        EXPECT_NEAR (valueOf (restored, id), valueOf (saved, id), 1e-3f) << id;
}

TEST (ProcessorState, BlobIsTheFrameworkXmlWithVersionAndParametersOnlyWithoutARoom)
{
    EkkoraProcessor processor;
    const auto state = stateOf (processor);

    // Stops the test before the first four bytes are read as a header word if the blob is too
    // short to hold them plus any XML.
    ASSERT_GT (state.getSize(), 9u);
    EXPECT_EQ (juce::ByteOrder::littleEndianInt (state.getData()), 0x21324356u);

    const auto xml = juce::AudioProcessor::getXmlFromBinary (state.getData(), (int) state.getSize());
    ASSERT_NE (xml, nullptr);
    const auto tree = juce::ValueTree::fromXml (*xml);
    EXPECT_TRUE (tree.hasType ("EKKORA_STATE"));
    EXPECT_EQ ((int) tree.getProperty ("version"), 1);
    // A single property means version is the only thing stored at the top level, and the single
    // PARAMS child means no room data travels in the state.
    EXPECT_EQ (tree.getNumProperties(), 1);
    ASSERT_EQ (tree.getNumChildren(), 1);
    EXPECT_TRUE (tree.getChild (0).hasType ("PARAMS"));
    EXPECT_EQ (tree.getChild (0).getNumChildren(), 15);
}

TEST (ProcessorState, ForeignOrBrokenStatesChangeNothing)
{
    EkkoraProcessor processor;
    setParameter (processor, "mix", 12.0f);

    juce::ValueTree foreign ("SOMETHING_ELSE");
    foreign.appendChild (processor.apvts.copyState(), nullptr);
    juce::MemoryBlock foreignBlob;
    juce::AudioProcessor::copyXmlToBinary (*foreign.createXml(), foreignBlob);

    EkkoraProcessor other;
    setParameter (other, "mix", 90.0f);
    auto validBlob = stateOf (other);
    juce::MemoryBlock truncated (validBlob.getData(), validBlob.getSize() / 2);
    const char eightBytes[] = "VC2!abcd";

    // The four blobs are a tree of the wrong type, the first half of a valid blob, eight arbitrary
    // bytes and an empty block; after each one, mix must still read 12 and never the 90 the halved
    // blob was cut from.
    for (const auto& blob : { foreignBlob, truncated, juce::MemoryBlock (eightBytes, 8), juce::MemoryBlock() })
    {
        processor.setStateInformation (blob.getData(), (int) blob.getSize());
        EXPECT_FLOAT_EQ (valueOf (processor, "mix"), 12.0f);
    }
}
