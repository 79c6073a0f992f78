#pragma once

#include <juce_core/juce_core.h>

#include <map>
#include <ostream>

// Exit codes that scripts can trust, as ekkora-render has them.
namespace exitcode
{
constexpr int ok = 0;
constexpr int failed = 1;     // a file could not be read or written, a device could not be used
constexpr int wrongUsage = 2; // the command asks for something impossible
} // namespace exitcode

// What one command takes: how many file arguments, which options carry a value ("--rate 48000") and
// which are switches ("--json").
struct CommandSyntax
{
    int files = 0;
    juce::StringArray valueOptions;
    juce::StringArray switches;
};

struct CommandLine
{
    juce::StringArray files;
    std::map<juce::String, juce::String> options; // switches map to an empty text

    bool has (const juce::String& option) const { return options.count (option) != 0; }
    juce::String text (const juce::String& option, const juce::String& fallback = {}) const;
};

// Splits a command's arguments (after its name) into files and options. Fails with one sentence for
// an option the command does not know, an option without its value, or the wrong number of files.
bool parseCommandLine (const juce::StringArray& args, const CommandSyntax& syntax, CommandLine& line, juce::String& error);

// The option as a number within low … high, or fallback when it is not given. Fails with one
// sentence for text that is not such a number.
bool numberOption (const CommandLine& line, const juce::String& option, double fallback, double low, double high,
                   double& value, juce::String& error);

// Writes "ekkora-room: " and the message as one line to errors and gives back exitCode.
int reportFailure (std::ostream& errors, const juce::String& message, int exitCode);
