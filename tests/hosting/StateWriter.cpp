// Writes the state the program saves for a starter room and parameter settings, with the program's own
// processor and in the order ekkora-render applies them, for the hosting tests to restore through a
// host:   hosting_state_writer <state file> <starter> [id=value]...
#include "processor/ParameterSettings.h"
#include "PluginProcessor.h"
#include "StarterRooms.h"

#include <iostream>

namespace
{
int fail (const juce::String& message)
{
    std::cerr << "hosting_state_writer: " << message << std::endl;
    return 1;
}
} // namespace

int main (int argc, char* argv[])
{
    if (argc < 3)
        return fail ("usage: hosting_state_writer <state file> <starter> [id=value]...");

    // The processor starts a timer, which needs a message manager even though no loop runs.
    const juce::ScopedJuceInitialiser_GUI juce;
    EkkoraProcessor processor;
    juce::String error;
    bool setsMode = false;

    for (int i = 3; i < argc; ++i)
    {
        const auto setting = juce::String::fromUTF8 (argv[i]);
        const auto id = setting.upToFirstOccurrenceOf ("=", false, false);
        setsMode = setsMode || id == "mode";

        if (! setParameterFromText (processor.apvts, id, setting.fromFirstOccurrenceOf ("=", false, false), error))
            return fail (error);
    }

    juce::MemoryBlock room, state;

    if (! findStarterRoom (juce::String::fromUTF8 (argv[2]), room, error) || ! processor.loadBytes (room, error, ! setsMode))
        return fail (error);

    processor.getStateInformation (state);

    if (! juce::File (juce::String::fromUTF8 (argv[1])).replaceWithData (state.getData(), state.getSize()))
        return fail ("cannot write " + juce::String::fromUTF8 (argv[1]));

    return 0;
}
