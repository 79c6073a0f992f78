#include "EditorFixture.h"

namespace editortest
{
namespace
{
using SnapshotTest = EditorTest;

// What the running application shows for a room once its timers have run with these values: a
// processor that had them before the room was loaded built everything for them at the load.
EkkoraProcessor::View roomFactsBuiltWith (const juce::File& room, const std::vector<std::pair<const char*, float>>& values)
{
    EkkoraProcessor reference;

    for (const auto& [id, value] : values)
        ::setParameter (reference, id, value);

    juce::String error;
    EXPECT_TRUE (reference.loadFile (room, error)) << error;
    const juce::ScopedLock lock (reference.viewLock);
    return reference.view;
}

// The screenshot tool set parameters and painted at once, so the decay plot kept the shape the room
// was loaded with: "size" and "decay" are only built into the response by the processor's timer.
TEST_F (SnapshotTest, ShapingSettingsReachTheRoomFactsAsTheApplicationsTimersWouldBuildThem)
{
    const auto room = libraryRoom ("hall.ekkora", { "Hall" });
    const struct
    {
        std::vector<std::pair<juce::String, juce::String>> settings;
        std::vector<std::pair<const char*, float>> values;
    } cases[] = {
        { { { "size", "50" } }, { { "size", 50.0f } } },
        { { { "size", "150" } }, { { "size", 150.0f } } },
        { { { "decay", "30" } }, { { "decay", 30.0f } } },
        { { { "size", "140" }, { "decay", "60" } }, { { "size", 140.0f }, { "decay", 60.0f } } },
        { { { "eqSmooth", "1" } }, { { "eqSmooth", 1.0f } } },
    };

    for (const auto& c : cases)
    {
        processor = std::make_unique<EkkoraProcessor>();
        openEditor();
        SnapshotRequest request;
        request.room = "Hall";
        request.settings = c.settings;
        juce::String error;
        ASSERT_TRUE (prepareEditor (*editor, request, error)) << error;
        snapshotEditor (*editor);

        const auto expected = roomFactsBuiltWith (room, c.values);
        const auto& shown = editor->display.view;
        const auto label = c.settings.front().first + "=" + c.settings.front().second;
        EXPECT_EQ (shown.irSeconds, expected.irSeconds) << label;
        EXPECT_EQ (shown.rt60, expected.rt60) << label;
        EXPECT_EQ (shown.decayCurve, expected.decayCurve) << label;
        EXPECT_EQ (shown.tone, expected.tone) << label;
        editor.reset();
    }
}

TEST_F (SnapshotTest, ALongerRoomDrawsALongerTimeAxis)
{
    libraryRoom ("hall.ekkora", { "Hall" });
    double seconds[2] = {};
    int i = 0;

    for (const auto* size : { "50", "150" })
    {
        processor = std::make_unique<EkkoraProcessor>();
        openEditor();
        SnapshotRequest request;
        request.room = "Hall";
        request.settings = { { "size", size } };
        juce::String error;
        ASSERT_TRUE (prepareEditor (*editor, request, error)) << error;
        snapshotEditor (*editor);
        seconds[i++] = editor->display.view.irSeconds;
        editor.reset();
    }

    EXPECT_GT (seconds[1], 1.5 * seconds[0]);
}
} // namespace
} // namespace editortest
