#include "ServerCommand.h"

#include <csignal>
#include <iostream>

int main (int argc, char* argv[])
{
    // Blocked before any thread starts, so that every thread inherits the mask and the command
    // takes these signals in one place. A client that hangs up mid-reply must not end the server.
    sigset_t stopSignals;
    sigemptyset (&stopSignals);
    sigaddset (&stopSignals, SIGINT);
    sigaddset (&stopSignals, SIGTERM);
    pthread_sigmask (SIG_BLOCK, &stopSignals, nullptr);
    std::signal (SIGPIPE, SIG_IGN);

    juce::StringArray args;

    for (int i = 1; i < argc; ++i)
        args.add (juce::String::fromUTF8 (argv[i]));

    return runServerCommand (args, std::cout, std::cerr);
}
