/*
 * Makes a host-level state blob that carries given plug-in state bytes. It takes the plug-in's
 * current host state as a template and puts the base64 of the bytes in place of its payload. For
 * VST3 the payload is the IComponent element of JUCE's XML; for LV2 it is the quoted text after
 * StateString in the Turtle. If the template has no such place, the result is an empty block.
 */
#include "HostedState.h"

namespace hosting
{
namespace
{
juce::MemoryBlock vst3HostState (const juce::MemoryBlock& current, const juce::MemoryBlock& pluginState)
{
    auto xml = juce::AudioProcessor::getXmlFromBinary (current.getData(), (int) current.getSize());
    // A null XML or a missing IComponent both end in the empty block.
    auto* component = xml != nullptr ? xml->getChildByName ("IComponent") : nullptr;

    if (component == nullptr)
        return {};

    // The old children are removed first, so the element holds only the new text.
    component->deleteAllChildElements();
    component->addTextElement (pluginState.toBase64Encoding());

    juce::MemoryBlock result;
    juce::AudioProcessor::copyXmlToBinary (*xml, result);
    return result;
}

// The state string is a plain literal ("1234.abc..."): the base64 alphabet has no quotes or newlines.
juce::MemoryBlock lv2HostState (const juce::MemoryBlock& current, const juce::MemoryBlock& pluginState)
{
    const auto turtle = current.toString();
    // Only the first StateString and the first pair of quotes after it are used. With the quotes
    // at 10 and 20, characters 11 to 19 are replaced.
    const int property = turtle.indexOf ("StateString>");
    const int open = property < 0 ? -1 : turtle.indexOfChar (property, '"');
    const int close = open < 0 ? -1 : turtle.indexOfChar (open + 1, '"');

    if (close < 0)
        return {};

    const auto replaced = turtle.substring (0, open + 1) + pluginState.toBase64Encoding() + turtle.substring (close);
    return { replaced.toRawUTF8(), replaced.getNumBytesAsUTF8() };
}
} // namespace

juce::MemoryBlock hostStateFor (juce::AudioPluginInstance& plugin, const juce::MemoryBlock& pluginState)
{
    juce::MemoryBlock current;
    plugin.getStateInformation (current);

    // Any format name other than VST3 is treated as LV2.
    return plugin.getPluginDescription().pluginFormatName == "VST3" ? vst3HostState (current, pluginState)
                                                                    : lv2HostState (current, pluginState);
}
} // namespace hosting
