/*
 * Dispatches the ekkora-room tool. The first argument picks a command from a fixed table, whose
 * run function gets the remaining arguments. --help or -h anywhere after the command name prints
 * that command's usage instead of running it. When no command matches, --help prints the program's
 * usage, and anything else is a usage error.
 */
#include "RoomCommand.h"

#include "CaptureCommand.h"
#include "CommandLine.h"
#include "DeconvolveCommand.h"
#include "InspectCommand.h"
#include "MakeCommand.h"
#include "SweepCommand.h"

#include <functional>
#include <vector>

namespace
{
// One table entry: the name as typed, the function that runs it with its arguments and output
// streams, and its usage text.
struct Command
{
    const char* name;
    std::function<int (const juce::StringArray&, std::ostream&, std::ostream&)> run;
    std::function<juce::String()> usage;
};

const std::vector<Command>& commands()
{
    // Built once on first use; names are distinct, so the order only sets the order of lookup.
    static const std::vector<Command> all {
        { "inspect", runInspectCommand, inspectUsage },
        { "make", runMakeCommand, makeUsage },
        { "sweep", runSweepCommand, sweepUsage },
        { "deconvolve", runDeconvolveCommand, deconvolveUsage },
        { "capture", runCaptureCommand, captureUsage },
    };
    return all;
}

juce::String programUsage()
{
    return "Usage: ekkora-room COMMAND ... (ekkora-room COMMAND --help for each)\n"
           "  inspect ROOM.ekkora [--json]             stored metadata beside a fresh analysis, differences marked\n"
           "  make IR.wav OUT.ekkora [--name --type]   a room of an impulse response (.wav, .aif, .aiff)\n"
           "  sweep OUT.wav [--rate --seconds --from --to]   an exponential sine sweep to play in a space\n"
           "  deconvolve RECORDING.wav SWEEP.wav OUT.wav      the impulse response in a recording of the sweep\n"
           "  capture OUT.ekkora [--device ...]        play the sweep, record, deconvolve and make the room\n"
           "Exit codes: 0 done, 1 failed, 2 wrong usage.";
}

bool asksForHelp (const juce::StringArray& args)
{
    return args.contains ("--help") || args.contains ("-h");
}
} // namespace

int runRoomCommand (const juce::StringArray& args, std::ostream& out, std::ostream& errors)
{
    if (args.isEmpty())
    {
        errors << programUsage() << std::endl;
        return exitcode::wrongUsage;
    }

    // The arguments after the command name, empty when the command is given alone.
    const auto rest = juce::StringArray (args.begin() + 1, args.size() - 1);

    for (const auto& command : commands())
    {
        if (args[0] != command.name)
            continue;

        // Help is checked before the command parses anything, so "make IR.wav --help" prints usage
        // even though it would otherwise run.
        if (asksForHelp (rest))
        {
            out << command.usage() << std::endl;
            return exitcode::ok;
        }

        return command.run (rest, out, errors);
    }

    // Reached only when args[0] names no command, for example when "--help" itself is the first
    // argument.
    if (asksForHelp (args))
    {
        out << programUsage() << std::endl;
        return exitcode::ok;
    }

    return reportFailure (errors, "There is no command \"" + args[0] + "\"; see ekkora-room --help.", exitcode::wrongUsage);
}
