#pragma once

#include <juce_core/juce_core.h>

#include <ostream>

// Runs one ekkora-link-server command (arguments without the program name) until it is stopped,
// and returns its exit code: 0 after a clean stop or the help text, 1 when the server could not
// start, 2 for a wrong command line. The base URL goes to output as its only line; everything else
// to messages. Main thread, with SIGINT and SIGTERM blocked in every thread.
int runServerCommand (const juce::StringArray& args, std::ostream& output, std::ostream& messages);
