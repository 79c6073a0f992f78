/*
 * Turns the command line into RenderOptions. An argument starting with "--" is an option that
 * takes the next argument as its value, and anything else is positional. Parser keeps the
 * arguments, the options being filled and the error for one run. option moves the shared loop
 * index past the value it consumes, and run checks the result afterwards: exactly two files, and
 * exactly one of --room or --starter. Repeated options overwrite each other, except --set, which
 * accumulates in order.
 */
#include "RenderOptions.h"

#include "processor/ParameterSettings.h"

#include <cmath>
#include <cstdlib>

namespace
{
constexpr int largestBlock = 65536;

// Digits only and at most nine of them, so getIntValue cannot overflow an int (999999999 fits).
// Signs are rejected, and "65537" parses but lies above largestBlock.
bool parseWholeNumber (const juce::String& text, int low, int high, int& value)
{
    const auto trimmed = text.trim();

    if (trimmed.isEmpty() || ! trimmed.containsOnly ("0123456789") || trimmed.length() > 9)
        return false;

    value = trimmed.getIntValue();
    return value >= low && value <= high;
}

bool parseTempo (const juce::String& text, double& bpm)
{
    const auto trimmed = text.trim();
    char* end = nullptr;
    // end must reach the end of the text, so "120bpm" fails at 'b', while "1e2" is read as 100 and
    // passes.
    bpm = std::strtod (trimmed.toRawUTF8(), &end);
    // The processor only takes tempos strictly between 20 and 400 from a host.
    return trimmed.isNotEmpty() && *end == '\0' && std::isfinite (bpm) && bpm > 20.0 && bpm < 400.0;
}

juce::File fileArgument (const juce::String& path)
{
    return juce::File::getCurrentWorkingDirectory().getChildFile (path);
}

struct Parser
{
    const juce::StringArray& args;
    RenderOptions& options;
    juce::String& error;
    juce::StringArray positional;

    bool fail (const juce::String& message)
    {
        error = message;
        return false;
    }

    // The next argument is taken even when it starts with "--": "--room --bpm" makes "--bpm" the
    // room path.
    bool valueOf (int& index, juce::String& value)
    {
        if (index + 1 >= args.size())
            return fail (args[index] + " needs a value.");

        value = args[++index];
        return true;
    }

    bool option (int& index)
    {
        const auto name = args[index];
        juce::String value;

        // The name is checked first, so an unknown option fails without consuming the argument
        // after it.
        if (! juce::StringArray { "--room", "--starter", "--mode", "--set", "--bpm", "--block" }.contains (name))
            return fail ("Unknown option " + name + ".");

        if (! valueOf (index, value))
            return false;

        if (name == "--room")
            options.roomFile = fileArgument (value);
        else if (name == "--starter")
            options.starter = value;
        else if (name == "--mode")
        {
            // The check ignores case, so "Delay" passes and is stored as typed.
            if (! juce::StringArray { "reverb", "delay", "eq" }.contains (value, true))
                return fail ("--mode must be reverb, delay or eq.");

            options.mode = value;
        }
        else if (name == "--set")
        {
            std::pair<juce::String, juce::String> setting;

            // parseParameterSetting writes its own sentence into error.
            if (! parseParameterSetting (value, setting, error))
                return false;

            options.settings.push_back (setting);
        }
        else if (name == "--bpm")
        {
            double bpm = 0.0;

            if (! parseTempo (value, bpm))
                return fail ("--bpm must be a tempo above 20 and below 400.");

            options.bpm = bpm;
        }
        else if (! parseWholeNumber (value, 1, largestBlock, options.blockSize))
            return fail ("--block must be a whole number of samples from 1 to " + juce::String (largestBlock) + ".");

        return true;
    }

    bool run()
    {
        for (int i = 0; i < args.size(); ++i)
        {
            if (args[i].startsWith ("--"))
            {
                if (! option (i))
                    return false;
            }
            else
                positional.add (args[i]);
        }

        if (positional.size() != 2)
            return fail ("Give one input and one output file.");

        // A default juce::File means --room was never given.
        if (options.roomFile == juce::File() && options.starter.isEmpty())
            return fail ("Choose a room with --room <file.ekkora> or --starter <name>.");

        if (options.roomFile != juce::File() && options.starter.isNotEmpty())
            return fail ("Choose either --room or --starter, not both.");

        options.input = fileArgument (positional[0]);
        options.output = fileArgument (positional[1]);
        return true;
    }
};
} // namespace

bool parseRenderOptions (const juce::StringArray& args, RenderOptions& options, juce::String& error)
{
    return Parser { args, options, error, {} }.run();
}

juce::String renderUsage()
{
    return "usage: ekkora-render <input.wav> <output.wav> (--room <file.ekkora> | --starter <name>)\n"
           "                     [--mode reverb|delay|eq] [--set id=value]... [--bpm N] [--block N]\n"
           "The output holds the input and the effect's tail. In Delay mode the echoes are rendered until\n"
           "they fall below -90 dB of the output's peak (at most 120 s after the input, faded out there when\n"
           "the feedback keeps them louder); the other modes ring for the reverb's own tail.";
}
