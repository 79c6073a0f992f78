/*
 * Checks that parseScreenshotOptions reads a command line into an output file and a
 * SnapshotRequest, and that it refuses bad input with one exact error message for each case.
 */
#include "ScreenshotOptions.h"

#include <gtest/gtest.h>

namespace
{
TEST (ScreenshotOptionsTest, ReadsTheOutputRoomModeSettingsAndState)
{
    ScreenshotOptions options;
    juce::String error;

    // The second --set shows that spaces around "=" are trimmed and that settings keep their
    // command-line order; "drop" maps to the dropOverlay state.
    ASSERT_TRUE (parseScreenshotOptions ({ "out.png", "--room", "Kitchen", "--mode", "delay", "--set", "mix=40",
                                           "--set", "division = 1/8D", "--state", "drop" },
                                         options, error))
        << error;

    EXPECT_EQ (options.output.getFileName(), "out.png");
    EXPECT_EQ (options.request.room, "Kitchen");
    EXPECT_EQ (options.request.mode, "delay");
    ASSERT_EQ (options.request.settings.size(), 2u);
    EXPECT_EQ (options.request.settings[1].first, "division");
    EXPECT_EQ (options.request.settings[1].second, "1/8D");
    EXPECT_EQ (options.request.state, SnapshotRequest::State::dropOverlay);
}

TEST (ScreenshotOptionsTest, RefusesWhatItCannotRead)
{
    const struct
    {
        juce::StringArray arguments;
        const char* error;
    } cases[] = {
        { {}, "Name the PNG file to write first." },
        { { "--room", "Kitchen" }, "Name the PNG file to write first." },
        { { "out.png", "--room" }, "--room needs a value." },
        { { "out.png", "--set", "mix" }, "--set needs id=value, as in --set mix=100, not \"mix\"." },
        { { "out.png", "--state", "busy" }, "The state must be normal, empty or drop, not \"busy\"." },
        { { "out.png", "--colour", "red" }, "Unknown option --colour." },
    };

    // A fresh options object and error string for each case keep one case's output from leaking
    // into the next.
    for (const auto& c : cases)
    {
        ScreenshotOptions options;
        juce::String error;
        EXPECT_FALSE (parseScreenshotOptions (c.arguments, options, error));
        EXPECT_EQ (error, c.error) << c.arguments.joinIntoString (" ");
    }
}
} // namespace
