/*
 * Loads the built VST3 or LV2 plug-in through JUCE's format manager and gives a test host small
 * helpers: find or set a parameter by its name, and run the message loop until a condition holds.
 * Call prepareHostFolders first. It points HOME and the support folder at a test-owned folder and
 * copies the LV2 bundle into that folder's .lv2, where LV2 hosting searches by URI. Environment
 * variables can replace the built bundles' paths, and they are read again on each call.
 */
#include "HostedPlugin.h"

#include <cstdlib>

namespace hosting
{
namespace
{
// The built plug-ins, unless the environment names others (a sanitizer build, an older build).
juce::File builtPlugin (const char* variable, const juce::File& built)
{
    // An unset variable and an empty one both fall back to the built path.
    const auto chosen = juce::SystemStats::getEnvironmentVariable (variable, {});
    return chosen.isNotEmpty() ? juce::File (chosen) : built;
}

// Three getParentDirectory steps climb from the binary to the bundle folder:
// .../X.vst3/Contents/x86_64-linux/binary becomes .../X.vst3.
juce::File vst3Bundle()
{
    // The binary sits in Ekkora.vst3/Contents/x86_64-linux/.
    return builtPlugin ("EKKORA_HOSTED_VST3", juce::File (EKKORA_VST3_BINARY).getParentDirectory()
                                                   .getParentDirectory()
                                                   .getParentDirectory());
}

juce::File lv2Bundle()
{
    return builtPlugin ("EKKORA_HOSTED_LV2", juce::File (EKKORA_LV2_BUNDLE));
}

// JUCE's LV2 hosting finds plug-ins by URI among the bundles in its search folders, not by path.
constexpr const char* lv2Uri = "https://ekkora.app/plugins/ekkora";
} // namespace

std::string formatName (Format format)
{
    // Any value other than vst3 is reported as LV2.
    return format == Format::vst3 ? "VST3" : "LV2";
}

void prepareHostFolders (const juce::File& home)
{
    // The last argument 1 overwrites any value already set, so the test's folder wins over the
    // user's.
    setenv ("HOME", home.getFullPathName().toRawUTF8(), 1);
    setenv ("EKKORA_SUPPORT_DIR", home.getChildFile ("support").getFullPathName().toRawUTF8(), 1);
    // The copy keeps the bundle's folder name, giving home/.lv2/<bundle>; lv2Bundle reads its
    // variable again for each of its two calls.
    lv2Bundle().copyDirectoryTo (home.getChildFile (".lv2").getChildFile (lv2Bundle().getFileName()));
}

std::unique_ptr<juce::AudioPluginInstance> loadPlugin (Format format, juce::String& error)
{
    juce::AudioPluginFormatManager manager;
    manager.addFormat (new juce::VST3PluginFormat());
    manager.addFormat (new juce::LV2PluginFormat());

    const auto wanted = juce::String (formatName (format));
    // A VST3 is found by its bundle path and an LV2 by its URI.
    const auto identifier = format == Format::vst3 ? vst3Bundle().getFullPathName() : juce::String (lv2Uri);

    for (auto* candidate : manager.getFormats())
    {
        // The loop only picks the format whose name matches; if none matches, control reaches the
        // message below.
        if (candidate->getName() != wanted)
            continue;

        juce::OwnedArray<juce::PluginDescription> found;
        candidate->findAllTypesForFile (found, identifier);

        if (found.isEmpty())
        {
            error = wanted + " hosting found no plug-in at " + identifier;
            return nullptr;
        }

        // Only the first description found is instantiated.
        return manager.createPluginInstance (*found.getFirst(), 48000.0, 512, error);
    }

    error = "JUCE was built without " + wanted + " hosting";
    return nullptr;
}

juce::AudioProcessorParameter* findParameter (juce::AudioPluginInstance& plugin, const juce::String& name)
{
    for (auto* parameter : plugin.getParameters())
        if (parameter->getName (100) == name)
            return parameter;

    return nullptr;
}

void setNormalised (juce::AudioPluginInstance& plugin, const juce::String& name, float fraction)
{
    // An unknown name changes nothing and reports nothing.
    if (auto* parameter = findParameter (plugin, name))
        parameter->setValueNotifyingHost (fraction);
}

bool pumpMessagesUntil (const std::function<bool()>& done, int timeoutMilliseconds)
{
    const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) timeoutMilliseconds;

    while (! done())
    {
        // done() is asked once more, so a condition that became true during the last pump still
        // counts.
        if (juce::Time::getMillisecondCounter() >= end)
            return done();

        // Each turn runs at most 2 ms, so done() is polled often.
        juce::MessageManager::getInstance()->runDispatchLoopUntil (2);
    }

    return true;
}
} // namespace hosting
