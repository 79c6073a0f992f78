// Feeds saved states to the processor as a host restoring a session would. The first byte chooses the
// form: even, the rest is the state blob as it stands (arbitrary bytes); odd, the rest is the XML text
// of a state, framed here as the framework frames it, so that mutations of a valid state's values and
// structure reach the parameters and the room instead of failing the frame's length check. Besides the
// sanitizers' own findings, a parameter that is not finite or leaves its range after a restore aborts
// the run, and so does a saved state that does not restore to itself.

#include "PluginProcessor.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>

namespace
{
void require (bool condition)
{
    if (! condition)
        std::abort();
}

// Made once and never destroyed: the fuzzer ends the process with exit(), and tearing the framework
// down from there would run after some of its own statics are gone.
EkkoraProcessor& processor()
{
    static auto* framework = new juce::ScopedJuceInitialiser_GUI();
    static auto* instance = new EkkoraProcessor();
    juce::ignoreUnused (framework);
    return *instance;
}

juce::MemoryBlock blobFor (const uint8_t* data, size_t size)
{
    if (size == 0 || data[0] % 2 == 0)
        return { size > 0 ? data + 1 : data, size > 0 ? size - 1 : 0 };

    // The framework's frame: magic, length of the text, the text, a zero byte.
    juce::MemoryBlock blob;
    juce::MemoryOutputStream out (blob, false);
    out.writeInt (0x21324356);
    out.writeInt ((int) (size - 1));
    out.write (data + 1, size - 1);
    out.writeByte (0);
    return blob;
}

void checkParameters (EkkoraProcessor& p)
{
    for (auto* parameter : p.getParameters())
    {
        auto& ranged = *static_cast<juce::RangedAudioParameter*> (parameter);
        const float value = p.apvts.getRawParameterValue (ranged.paramID)->load();
        const auto& range = ranged.getNormalisableRange();
        require (std::isfinite (value) && value >= range.start && value <= range.end);
    }
}
} // namespace

extern "C" int LLVMFuzzerInitialize (int*, char***)
{
    // Every processor installs the starter rooms into its support folder: keep them out of the user's.
    const auto folder = juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile ("ekkora-fuzz-state");
    folder.createDirectory();
    setenv ("EKKORA_SUPPORT_DIR", folder.getFullPathName().toRawUTF8(), 1);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    auto& p = processor();
    const auto blob = blobFor (data, size);
    p.setStateInformation (blob.getData(), (int) blob.getSize());
    checkParameters (p);

    // What it saves now restores to the same state.
    juce::MemoryBlock saved, again;
    p.getStateInformation (saved);
    p.setStateInformation (saved.getData(), (int) saved.getSize());
    p.getStateInformation (again);
    require (saved == again);
    return 0;
}
