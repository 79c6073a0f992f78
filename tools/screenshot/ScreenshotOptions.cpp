/*
 * Parses the screenshot tool's command line into ScreenshotOptions. The first argument names the
 * output PNG, resolved against the working directory, and the rest are option-value pairs handled
 * in order. The room and the mode are taken as they stand, while settings, state and panel are
 * checked. The first bad option or missing value stops parsing with one sentence in error.
 */
#include "ScreenshotOptions.h"

#include "PanelSnapshot.h"
#include "processor/ParameterSettings.h"

const char* const screenshotUsage =
    "usage: ekkora-screenshot <out.png> [--room <file or library room>] [--mode reverb|delay|eq]\n"
    "                         [--set <id>=<value>]... [--state normal|empty|drop]\n"
    "                         [--panel link:<state>|community:<state>]";

namespace
{
bool readState (const juce::String& text, SnapshotRequest::State& state, juce::String& error)
{
    if (text == "normal")
        state = SnapshotRequest::State::normal;
    else if (text == "empty")
        state = SnapshotRequest::State::empty;
    else if (text == "drop")
        state = SnapshotRequest::State::dropOverlay;
    else
    {
        error = "The state must be normal, empty or drop, not \"" + text + "\".";
        return false;
    }

    return true;
}

bool readPanel (const juce::String& text, juce::String& panel, juce::String& error)
{
    const auto kind = text.upToFirstOccurrenceOf (":", false, false);
    const auto state = text.fromFirstOccurrenceOf (":", false, false);
    // The kind is the text before the first colon and the state the text after it. For example,
    // "link:claiming" passes, while "link" alone has no colon, gets an empty state that matches no
    // name, and fails.
    const bool known = (kind == "link" && linkPanelStateNamed (state).has_value())
                       || (kind == "community" && communityPanelStateNamed (state).has_value());

    if (! known)
    {
        error = "The panel must be link:" + linkPanelStateNames().joinIntoString ("|") + " or community:"
                + communityPanelStateNames().joinIntoString ("|") + ", not \"" + text + "\".";
        return false;
    }

    // The whole text is kept, and renderPanel splits it again.
    panel = text;
    return true;
}

bool readSetting (const juce::String& text, SnapshotRequest& request, juce::String& error)
{
    std::pair<juce::String, juce::String> setting;

    if (! parseParameterSetting (text, setting, error))
        return false;

    // Settings keep their command-line order, so a repeated id is applied twice by prepareEditor
    // and the later value is applied last.
    request.settings.push_back (setting);
    return true;
}

bool readOption (const juce::String& option, const juce::String& value, ScreenshotOptions& options, juce::String& error)
{
    auto& request = options.request;

    // Given a repeated --room or --mode, the last value wins.
    if (option == "--room")
        request.room = value;
    else if (option == "--mode")
        request.mode = value;
    else if (option == "--set")
        return readSetting (value, request, error);
    else if (option == "--state")
        return readState (value, request.state, error);
    else if (option == "--panel")
        return readPanel (value, options.panel, error);
    else
    {
        error = "Unknown option " + option + ".";
        return false;
    }

    return true;
}
} // namespace

bool parseScreenshotOptions (const juce::StringArray& arguments, ScreenshotOptions& options, juce::String& error)
{
    // A first argument starting with "--" is taken as an option, so the output name can't begin
    // with two dashes.
    if (arguments.isEmpty() || arguments[0].startsWith ("--"))
    {
        error = "Name the PNG file to write first.";
        return false;
    }

    options.output = juce::File::getCurrentWorkingDirectory().getChildFile (arguments[0]);

    // Arguments are taken two at a time from index 1, so a lone argument left at the end is an
    // option without a value. For example, "out.png --mode" fails with "--mode needs a value."
    for (int i = 1; i < arguments.size(); i += 2)
    {
        if (i + 1 >= arguments.size())
        {
            error = arguments[i] + " needs a value.";
            return false;
        }

        if (! readOption (arguments[i], arguments[i + 1], options, error))
            return false;
    }

    return true;
}
