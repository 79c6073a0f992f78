/*
 * Parses the command line in one left-to-right pass: each argument must be --help, -h or one of
 * six options whose value is the next argument. A repeated option overwrites the earlier value,
 * and the first bad argument stops parsing with one sentence in error. serverUsage returns the
 * fixed help text for the same options, defaults and exit codes.
 */
#include "ServerOptions.h"

namespace
{
bool parseWholeNumber (const juce::String& text, int low, int high, int& value)
{
    // Digits only and at most nine, so getIntValue can't overflow an int: 999999999 is the largest
    // text accepted; signs, spaces and blanks are refused.
    if (text.isEmpty() || ! text.containsOnly ("0123456789") || text.length() > 9)
        return false;

    value = text.getIntValue();
    // The range is checked after the text, so "70000" for --port reads as 70000 and then fails as
    // out of range.
    return value >= low && value <= high;
}

struct Parser
{
    const juce::StringArray& args;
    ServerOptions& options;
    juce::String& error;

    bool fail (const juce::String& sentence)
    {
        error = sentence;
        return false;
    }

    bool number (const juce::String& name, const juce::String& value, int low, int high, int& target)
    {
        if (parseWholeNumber (value, low, high, target))
            return true;

        return fail (name + " must be a whole number from " + juce::String (low) + " to " + juce::String (high) + ".");
    }

    bool folder (const juce::String& value, juce::File& target)
    {
        // A relative path is taken from the working directory at parse time; whether the folder
        // exists is checked later, in serve.
        target = juce::File::getCurrentWorkingDirectory().getChildFile (value);
        return true;
    }

    bool option (const juce::String& name, const juce::String& value)
    {
        if (name == "--port")
            return number (name, value, 0, 65535, options.port);
        if (name == "--code-seconds")
            return number (name, value, 1, 86400, options.codeSeconds);
        if (name == "--phone-rooms")
            return folder (value, options.phoneRooms);
        if (name == "--community")
            return folder (value, options.community);
        if (name == "--state")
            return folder (value, options.stateFolder);

        // Only names in parse's withValue list reach option, so any name not matched above is
        // --handle.
        return handle (value);
    }

    bool handle (const juce::String& value)
    {
        // Blank values and any space, tab or "@" are refused, e.g. "@me" or "two words".
        if (value.trim().isEmpty() || value.containsAnyOf ("@ \t"))
            return fail ("--handle must be a name without spaces or \"@\".");

        options.handle = value;
        return true;
    }

    bool parse()
    {
        const juce::StringArray withValue { "--port", "--phone-rooms", "--community", "--state", "--code-seconds", "--handle" };

        for (int i = 0; i < args.size(); ++i)
        {
            // --help and -h take no value and don't end the loop, so the arguments after them are
            // still checked.
            if (args[i] == "--help" || args[i] == "-h")
                options.help = true;
            else if (! withValue.contains (args[i]))
                return fail ("Unknown option " + args[i] + ".");
            else if (i + 1 >= args.size())
                return fail (args[i] + " needs a value.");
            else if (! option (args[i], args[i + 1]))
                return false;
            else
                ++i;
        }

        return true;
    }
};
} // namespace

bool parseServerOptions (const juce::StringArray& args, ServerOptions& options, juce::String& error)
{
    // Fields not named on the line keep their defaults; on failure, fields set before the bad
    // argument stay set.
    return Parser { args, options, error }.parse();
}

juce::String serverUsage()
{
    return "Usage: ekkora-link-server [options]\n"
           "\n"
           "Serves the Ekkora link API on 127.0.0.1 so that Ekkora can link to a stand-in phone, sync its\n"
           "rooms and browse a community of shared rooms, all on this machine. It prints one line,\n"
           "EKKORA_LINK_URL=http://127.0.0.1:<port>; set that variable before starting Ekkora. Open\n"
           "http://127.0.0.1:<port>/phone in a browser to act as the phone.\n"
           "\n"
           "Options:\n"
           "  --port N            listen on port N (default 8787); 0 picks a free port\n"
           "  --phone-rooms DIR   the .ekkora files on the phone, that is in the account's library\n"
           "  --community DIR     the .ekkora files shared with everyone; \"<name>.json\" beside\n"
           "                      \"<name>.ekkora\" may give {\"creator\", \"city\", \"likes\", \"shared\"}\n"
           "  --state DIR         keep tokens, added rooms, shares and likes in DIR across restarts\n"
           "                      (default: nothing is kept)\n"
           "  --code-seconds N    how long a link code lasts (default 600)\n"
           "  --handle NAME       the account's name in the community (default \"you\")\n"
           "  --help              show this text\n"
           "\n"
           "Stops on Ctrl+C, SIGTERM or POST /control/shutdown.\n"
           "Exit codes: 0 stopped cleanly or help shown, 1 couldn't start (a folder, the state or\n"
           "the port), 2 the command line is wrong.\n";
}
