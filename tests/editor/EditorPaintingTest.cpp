/*
 * Checks what the editor shows in two ways: through its text getters, and by sampling pixels of
 * software snapshots taken with snapshotEditor. Each test writes rooms into the fixture's library
 * and opens the editor. It then either loads a room through the processor and calls timerCallback
 * so the editor takes up the change, or snapshots straight away. Colour checks allow a tolerance
 * or compare brightness, saturation or distance between colours, so small antialiasing shifts
 * don't fail them.
 */
#include "EditorFixture.h"
#include "ui/Rendering.h"
#include "ui/Style.h"

namespace editortest
{
namespace
{
using EditorPaintingTest = EditorTest;

// The expected footers join their parts with this separator, so the editor must produce exactly
// this sequence, including the spaces around it.
const juce::String dot (juce::CharPointer_UTF8 ("  \xc2\xb7  "));

TEST_F (EditorPaintingTest, EmptyLibraryAndNoRoomShowTheEmptyState)
{
    // Removing the library folder leaves nothing to list, so the getters are checked with no rows
    // and no room.
    library().deleteRecursively();
    openEditor();

    EXPECT_EQ (editor->getNumRows(), 0);
    EXPECT_EQ (editor->roomNameText(), "No room loaded");
    EXPECT_EQ (editor->modeLabelText(), "Reverb");
    EXPECT_TRUE (editor->footerStatusText().isEmpty());

    // A status message takes the footer over even when no room is loaded.
    editor->statusMessage = "Something to say";
    EXPECT_EQ (editor->footerStatusText(), "Something to say");
}

TEST_F (EditorPaintingTest, HeaderAndFooterNameTheLoadedRoom)
{
    // Each case pairs a room spec with the mode label and footer it should produce. The second has
    // no grade, so its footer drops that part; the third has no creator, so it shows @unknown.
    const struct
    {
        RoomSpec room;
        juce::String mode, footer;
    } cases[] = {
        { { "Hall", "reverb", "A", "ana" }, "Reverb", "Captured by @ana" + dot + "Grade A" + dot + "Saved inside this session" },
        { { "Echo", "delay", "", "ben" }, "Delay", "Captured by @ben" + dot + "Saved inside this session" },
        { { "Tone", "eq", "C", "" }, "EQ", "Captured by @unknown" + dot + "Grade C" + dot + "Saved inside this session" },
    };

    openEditor();

    for (const auto& c : cases)
    {
        juce::String error;
        // Every case writes the same file name, so each load replaces the previous room; the tick
        // that follows carries the new facts into the header and footer.
        ASSERT_TRUE (processor->loadFile (libraryRoom ("room.ekkora", c.room), error)) << error;
        editor->timerCallback();

        EXPECT_EQ (editor->roomNameText(), juce::String (c.room.name));
        EXPECT_EQ (editor->modeLabelText(), c.mode);
        EXPECT_EQ (editor->footerStatusText(), c.footer);
    }

    // While a room is loaded, a status message still replaces the room's footer entirely.
    editor->statusMessage = "2 new rooms from your phone";
    EXPECT_EQ (editor->footerStatusText(), "2 new rooms from your phone");
}

juce::Colour pixel (const juce::Image& image, int x, int y)
{
    return image.getPixelAt (x, y);
}

TEST_F (EditorPaintingTest, OnlyTheCurrentModesButtonShowsTheAccentPill)
{
    // Mode 1 selects the delay button, as the polling tests show, so only that button's pill
    // should be lit.
    setParameter ("mode", 1.0f);
    openEditor();
    const auto image = snapshotEditor (*editor);

    // The pill's middle is the magenta stop of the gradient, below the sheen.
    EXPECT_TRUE (uitest::colourNear (pixel (image, 431, 115), ek::magenta, 12));
    // Nearer the pill's end the gradient leans violet, hence the wider tolerance of 40.
    EXPECT_TRUE (uitest::colourNear (pixel (image, 390, 112), ek::violet, 40));
    // Points to either side, at x 327 and 535, must be at least 0.2 darker in perceived brightness
    // than magenta, so no pill is drawn there.
    EXPECT_GT (ek::magenta.getPerceivedBrightness(), pixel (image, 327, 115).getPerceivedBrightness() + 0.2f);
    EXPECT_GT (ek::magenta.getPerceivedBrightness(), pixel (image, 535, 115).getPerceivedBrightness() + 0.2f);
}

// The application opens no audio device until the user picks one; an EQ room must not look broken
// meanwhile. The fixture's room rises to +3 dB at 200 Hz, where the applied curve (amount +100) crosses
// the window at x 532, y 258.
TEST_F (EditorPaintingTest, AnEqRoomShowsItsToneCurveWithoutAnAudioDevice)
{
    // The processor has never been prepared, so the curve cannot come from a running audio path.
    ASSERT_FALSE (processor->prepared);
    libraryRoom ("booth.ekkora", { "Booth", "eq" });
    openEditor();
    editor->loadFromLibrary (0);
    const auto image = snapshotEditor (*editor);

    EXPECT_EQ (editor->modeLabelText(), "EQ");
    EXPECT_FALSE (editor->display.view.tone.empty());

    // The line is a violet-to-magenta stroke: bright and strongly coloured, unlike the grid around it.
    float brightest = 0.0f;

    // Scans 8 pixels above and below y 258 so that a slight shift of the curve still passes. Only
    // pixels with saturation over 0.5 count, which leaves out the grey grid.
    for (int y = 250; y <= 266; ++y)
        if (const auto colour = pixel (image, 532, y); colour.getSaturation() > 0.5f)
            brightest = juce::jmax (brightest, colour.getBrightness());

    EXPECT_GT (brightest, 0.8f) << "the applied curve's line";
    EXPECT_LT (pixel (image, 532, 300).getBrightness(), 0.3f) << "the plot's dark ground below it";
}

TEST_F (EditorPaintingTest, TheLoadedRoomsCardCarriesTheVioletBar)
{
    // With two rooms, the loaded one is row 1, so a bar drawn on the first row by default would
    // fail.
    libraryRoom ("a.ekkora", { "Alpha" });
    const auto second = libraryRoom ("b.ekkora", { "Beta" });
    openEditor();
    editor->loadFromLibrary (1);
    const auto image = snapshotEditor (*editor);

    // Row 1 spans y 172..226 in the window; its bar is x 17..20, y 185..213.
    EXPECT_TRUE (uitest::colourNear (pixel (image, 18, 199), ek::violet, 12));
    // Rows are 54 px tall, so row 0 spans y 118..172 and y 145 lies inside it; that row must stay
    // clearly darker than the violet bar.
    EXPECT_GT (ek::violet.getPerceivedBrightness(), pixel (image, 18, 145).getPerceivedBrightness() + 0.2f);
    EXPECT_EQ (processor->roomFile, second.getFullPathName());
}

TEST_F (EditorPaintingTest, ThumbnailsAreDrawnFromTheNameAlone)
{
    libraryRoom ("one.ekkora", { "Kitchen" });
    libraryRoom ("two.ekkora", { "Kitchen", "delay", "B", "ana" });
    libraryRoom ("three.ekkora", { "Wine Bar" });
    openEditor();
    const auto image = snapshotEditor (*editor);
    // Each thumbnail is a 34 px square at x 22, with rows 54 px apart from y 128; row 2, for
    // example, starts at y 236.
    const auto thumbnail = [&image] (int row) { return image.getClippedImage ({ 22, 128 + 54 * row, 34, 34 }); };

    // "Kitchen" seeds the cyan blob first, a little left of the thumbnail's upper left quarter.
    const auto cyanBlob = ek::ink.overlaidWith (juce::Colour (0xFF33D9D9).withAlpha (0.80f));
    EXPECT_TRUE (uitest::colourNear (pixel (image, 31, 136), cyanBlob, 16));

    int differing = 0;

    // Inside the rounded corners, where nothing of the panel behind shows through.
    for (int y = 4; y < 30; ++y)
    {
        for (int x = 4; x < 30; ++x)
        {
            // Rows 0 and 1 share only the name, so pixel-for-pixel equality shows that mode, grade
            // and creator play no part in the drawing.
            EXPECT_EQ (thumbnail (0).getPixelAt (x, y), thumbnail (1).getPixelAt (x, y)) << x << ", " << y;
            differing += thumbnail (0).getPixelAt (x, y) != thumbnail (2).getPixelAt (x, y) ? 1 : 0;
        }
    }

    // More than 150 of the 676 inner pixels must differ, so a different name gives a visibly
    // different picture.
    EXPECT_GT (differing, 150);
}

TEST_F (EditorPaintingTest, TheGradeBadgeTakesTheGradesColour)
{
    const struct
    {
        const char* grade;
        juce::Colour colour;
    } cases[] = { { "A", ek::gold }, { "B", ek::accent }, { "C", ek::warn } };

    openEditor();

    for (const auto& c : cases)
    {
        juce::String error;
        // Each case overwrites graded.ekkora, so only the current grade's room is loaded when the
        // snapshot is taken.
        ASSERT_TRUE (processor->loadFile (libraryRoom ("graded.ekkora", { "Graded", "reverb", c.grade, "ana" }), error));
        const auto image = snapshotEditor (*editor);

        // The badge's ring crosses the window's row 151 at its top (box 891, 151, 28, 28).
        const auto ring = pixel (image, 905, 151);
        // Squared RGB distance; for example, a ring of (200, 160, 40) against (210, 150, 40) gives
        // 100 + 100 + 0 = 200. The ring need only be nearest to its own grade's colour.
        const auto distance = [ring] (juce::Colour colour)
        {
            const auto d = [] (int a, int b) { return (a - b) * (a - b); };
            return d (ring.getRed(), colour.getRed()) + d (ring.getGreen(), colour.getGreen())
                   + d (ring.getBlue(), colour.getBlue());
        };

        for (const auto other : { ek::gold, ek::accent, ek::warn })
        {
            if (other != c.colour)
            {
                EXPECT_LT (distance (c.colour), distance (other)) << c.grade << " ring " << ring.toDisplayString (true);
            }
        }
    }
}

TEST_F (EditorPaintingTest, DropOverlayDimsTheWholeWindowAndFramesIt)
{
    openEditor();
    const auto plain = snapshotEditor (*editor);
    // Entering a drag with a room file name must show the overlay at once, with no tick.
    editor->fileDragEnter ({ "kitchen.ekkora" }, 100, 100);
    const auto dropping = snapshotEditor (*editor);

    // At three points spread over the window, the overlay must equal the plain snapshot with night
    // at alpha 0xB2 laid over it, within 2 per channel.
    for (const auto& point : { juce::Point<int> (3, 300), juce::Point<int> (600, 200), juce::Point<int> (700, 575) })
        EXPECT_TRUE (uitest::colourNear (pixel (dropping, point.x, point.y),
                                         uitest::over (ek::night.withAlpha ((juce::uint8) 0xB2), pixel (plain, point.x, point.y)), 2))
            << point.toString();

    // The frame runs violet near the left edge and orange near the right.
    EXPECT_TRUE (uitest::colourNear (pixel (dropping, 10, 300), ek::violet, 30));
    EXPECT_TRUE (uitest::colourNear (pixel (dropping, 949, 300), ek::orange, 30));

    editor->fileDragExit ({ "kitchen.ekkora" });
    // Once the drag leaves, the overlay is gone and the pixel matches the plain snapshot exactly.
    EXPECT_EQ (pixel (snapshotEditor (*editor), 600, 200), pixel (plain, 600, 200));
}
} // namespace
} // namespace editortest
