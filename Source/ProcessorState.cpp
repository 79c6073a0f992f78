/*
 * Saves and restores only the parameters, as XML in the host's binary state. The root EKKORA_STATE
 * carries a version property and one child, a copy of the parameter tree. Restoring hands that
 * child to the parameter state.
 */
#include "PluginProcessor.h"

namespace
{
[[maybe_unused]] juce::String compressForState (const juce::MemoryBlock& bytes)
{
    juce::MemoryBlock compressed;
    {
        juce::MemoryOutputStream sink (compressed, false);
        juce::GZIPCompressorOutputStream zlib (sink, 9);
        zlib.write (bytes.getData(), bytes.getSize());
    }
    return compressed.toBase64Encoding();
}
} // namespace

void EkkoraProcessor::getStateInformation (juce::MemoryBlock& destData)
{
    juce::ValueTree state ("EKKORA_STATE");
    state.setProperty ("version", 1, nullptr);
    state.appendChild (apvts.copyState(), nullptr);

    // Cleared first, so a failed XML conversion leaves the host an empty block.
    destData.reset();

    if (auto xml = state.createXml())
        copyXmlToBinary (*xml, destData);
}

void EkkoraProcessor::setStateInformation (const void* data, int sizeInBytes)
{
    const auto xml = getXmlFromBinary (data, sizeInBytes);

    // A blob that isn't this framework's XML, or has another root type, is ignored and the current
    // parameters stay.
    if (xml == nullptr)
        return;

    const auto state = juce::ValueTree::fromXml (*xml);

    if (! state.hasType ("EKKORA_STATE"))
        return;

    const auto params = state.getChildWithName (apvts.state.getType());

    if (params.isValid())
        apvts.replaceState (params);
}
