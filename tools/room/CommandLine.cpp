/*
 * Splits tool arguments into file arguments and options, reads number options within bounds and
 * prints one-line failures. parseCommandLine fills a CommandLine that commands then query with has
 * and text. numberOption builds on those two, and reportFailure turns a failure sentence into the
 * tool's error line and exit code.
 */
#include "CommandLine.h"

#include <cmath>

juce::String CommandLine::text (const juce::String& option, const juce::String& fallback) const
{
    const auto found = options.find (option);
    return found == options.end() ? fallback : found->second;
}

bool parseCommandLine (const juce::StringArray& args, const CommandSyntax& syntax, CommandLine& line, juce::String& error)
{
    for (int i = 0; i < args.size(); ++i)
    {
        const auto& arg = args[i];

        // Anything not starting with "--" is a file argument, so a negative number or -h given
        // alone lands in files.
        if (! arg.startsWith ("--"))
        {
            line.files.add (arg);
            continue;
        }

        if (syntax.switches.contains (arg))
        {
            // A repeated option keeps its last value, here and for value options.
            line.options[arg] = {};
        }
        else if (syntax.valueOptions.contains (arg))
        {
            if (i + 1 >= args.size())
            {
                error = arg + " needs a value.";
                return false;
            }

            // The next argument becomes the value even when it starts with "--".
            line.options[arg] = args[++i];
        }
        else
        {
            error = "There is no option " + arg + " here; see --help.";
            return false;
        }
    }

    // The file count is checked only after all options, so an unknown option is reported before a
    // wrong count.
    if (line.files.size() != syntax.files)
    {
        error = "Expected " + juce::String (syntax.files) + (syntax.files == 1 ? " file" : " files") + ", got "
                + juce::String (line.files.size()) + "; see --help.";
        return false;
    }

    return true;
}

bool numberOption (const CommandLine& line, const juce::String& option, double fallback, double low, double high,
                   double& value, juce::String& error)
{
    if (! line.has (option))
    {
        value = fallback;
        return true;
    }

    const auto text = line.text (option).trim();
    const auto number = text.getDoubleValue();
    // getDoubleValue reads the leading number of any text, so the character check refuses text
    // such as "48k", which would read as 48. isfinite refuses infinities and NaN.
    const bool isNumber = text.isNotEmpty() && text.containsOnly ("0123456789.-+eE") && std::isfinite (number);

    if (! isNumber || number < low || number > high)
    {
        error = option + " must be a number from " + juce::String (low) + " to " + juce::String (high) + ".";
        return false;
    }

    value = number;
    return true;
}

int reportFailure (std::ostream& errors, const juce::String& message, int exitCode)
{
    // Line breaks become two spaces so each failure stays on one line.
    errors << "ekkora-room: " << message.replaceCharacters ("\r\n", "  ").toStdString() << std::endl;
    return exitCode;
}
