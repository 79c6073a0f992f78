#include "RoomCommand.h"

#include <juce_events/juce_events.h>

#include <iostream>

int main (int argc, char* argv[])
{
    // The audio device manager of capture needs the framework's message manager, though no loop runs.
    const juce::ScopedJuceInitialiser_GUI juce;
    juce::StringArray args;

    for (int i = 1; i < argc; ++i)
        args.add (juce::String::fromUTF8 (argv[i]));

    return runRoomCommand (args, std::cout, std::cerr);
}
