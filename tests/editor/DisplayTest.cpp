/*
 * Pixel checks of Display's painting at 664 × 266. Each expected picture is drawn separately on
 * frameWith's copy of the panel, using the same text and gradient helpers. It is then compared
 * with the display's paint inside chosen rectangles by sameIn, or probed at single pixels with
 * colourNear and differs against colours composited by over. showRoom publishes room facts with
 * hasRoom set, and set changes parameters. DelayDisplayTest and EqDisplayTest fix the mode and add
 * the geometry of those views.
 */
#include "DisplayTestSupport.h"
#include "editor/Display.h"

#include <cmath>

namespace
{
using namespace displaytest;

// The display's size in the editor; the coordinates below are the ones the layout fixes at this size.
constexpr int width = 664;
constexpr int height = 266;
// The right edge of the content: width minus the 22 px inset the title uses on the left, which
// also equals 22 + 620.
constexpr int contentRight = 642;

// The title strip above y 40, plus a 6 px strip below it from x 300, where the lower part of the
// value box (bottom at 46 or 48) still draws.
const juce::Rectangle<int> headerBand[] = { { 0, 0, width, 40 }, { 300, 40, width - 300, 6 } };

class DisplayTest : public ::testing::Test
{
public:
    DisplayTest() { display.setSize (width, height); }

    // Takes the facts by value and sets hasRoom, so every room shown through it is present.
    void showRoom (EkkoraProcessor::View facts)
    {
        facts.hasRoom = true;
        publishAndCopy (processor, facts, display.view);
    }

    void set (const char* id, float value) { setParameter (processor, id, value); }

    juce::Image paint() { return render (display); }

    // The panel as the display draws it under everything else, plus whatever the case adds on top.
    static juce::Image frameWith (const std::function<void (juce::Graphics&)>& extra = {})
    {
        // Black at 0x47 in an 18 px rounded rectangle, then the glass panel over it. extra draws
        // last, so the expected content sits over the same background the display paints first.
        return render (width, height, [&] (juce::Graphics& g) {
            const juce::Rectangle<float> bounds (0.0f, 0.0f, (float) width, (float) height);
            g.setColour (juce::Colours::black.withAlpha ((juce::uint8) 0x47));
            g.fillRoundedRectangle (bounds, 18.0f);
            ek::glassPanel (g, bounds, 18.0f, 1.0f);
            if (extra)
                extra (g);
        });
    }

    static void drawTitle (juce::Graphics& g, const juce::String& title)
    {
        // The title box runs from x 22 to 642 at y 18, in bold 11 pt with wide kerning, dimmed.
        drawText (g, title, ek::dim, ek::text (11.0f, true).withExtraKerningFactor (0.18f), { 22.0f, 18.0f, 620.0f, 22.0f },
                  juce::Justification::centredLeft);
    }

    static void drawValue (juce::Graphics& g, const juce::String& text, juce::Rectangle<float> box)
    {
        drawText (g, text, ek::fg, ek::text (22.0f, true), box, juce::Justification::centredRight);
    }

    static void drawAxisText (juce::Graphics& g, const juce::String& text, juce::Rectangle<float> box,
                              juce::Justification justification)
    {
        drawText (g, text, ek::dim, ek::text (11.0f, false), box, justification);
    }

    SupportFolderInUse supportFolder;
    EkkoraProcessor processor;
    Display display { processor };
};

// Leaves hasRoom false. showRoom sets it, while the first test publishes these facts directly so
// that the room stays absent.
EkkoraProcessor::View reverbRoom (double rt60, double irSeconds, const juce::String& grade = {})
{
    EkkoraProcessor::View facts;
    facts.rt60 = rt60;
    facts.irSeconds = irSeconds;
    facts.grade = grade;
    return facts;
}

TEST_F (DisplayTest, WithoutARoomEveryModeShowsOnlyThePanelAndItsTwoLines)
{
    // Room facts that would draw plenty if the display ignored hasRoom.
    auto facts = reverbRoom (1.2, 2.0, "A");
    facts.decayCurve = { 0.0f, -30.0f, -90.0f };
    facts.taps = { { 0.01, 1.0 }, { 0.02, 0.5 } };
    facts.tone = { { 100.0, 6.0 }, { 1000.0, -6.0 } };
    publishAndCopy (processor, facts, display.view);

    const auto expected = frameWith ([] (juce::Graphics& g) {
        drawText (g, "No room loaded", ek::fg, ek::display (26.0f), { 0.0f, 0.0f, 664.0f, 236.0f },
                  juce::Justification::centred);
        drawText (g, "Pick a room from your library, or capture one with the Ekkora app.", ek::dim,
                  ek::text (14.0f, false), { 0.0f, 40.0f, 664.0f, 226.0f }, juce::Justification::centred);
    });

    // Modes 0, 1 and 2 are Reverb, Delay and EQ, and each must draw the identical empty state.
    for (const auto mode : { 0, 1, 2 })
    {
        set ("mode", (float) mode);
        EXPECT_TRUE (sameIn (paint(), expected, { { 0, 0, width, height } })) << "mode " << mode;
    }

    // The panel itself, well below the sheen and away from the rim: black at 0x47, then white at 0x0E.
    EXPECT_TRUE (colourNear (paint().getPixelAt (5, 150),
                             over (juce::Colour (0x0EFFFFFF), over (juce::Colour (0x47000000), ek::night)), 2));
}

TEST_F (DisplayTest, HeaderShowsEachModesTitleAndValueText)
{
    struct Case
    {
        const char* what;
        std::function<void (DisplayTest&)> setUp;
        const char* title;
        const char* value;
        juce::Rectangle<float> valueBox;
    };
    // The Reverb value box sits 2 px higher than the one used by Delay and EQ.
    const juce::Rectangle<float> reverbBox { 342.0f, 16.0f, 300.0f, 30.0f }, otherBox { 342.0f, 18.0f, 300.0f, 30.0f };

    // Covers the formatting: RT60 to two decimals, the host tempo rounded (97.6 → 98),
    // milliseconds rounded (12.4 → 12), and the EQ amount rounded with its sign. An amount of 0.6
    // gives +1, while 0.4 gives 0 and reads as off.
    const Case cases[] = {
        { "reverb", [] (DisplayTest& t) { t.set ("mode", 0); t.showRoom (reverbRoom (1.85, 3.0)); },
          "THE ROOM'S DECAY", "RT60  1.85 s", reverbBox },
        { "reverb, RT60 of zero", [] (DisplayTest& t) { t.set ("mode", 0); t.showRoom (reverbRoom (0.0, 3.0)); },
          "THE ROOM'S DECAY", "RT60  0.00 s", reverbBox },
        { "synced delay", [] (DisplayTest& t) { t.set ("mode", 1); t.set ("sync", 1); t.set ("division", 3); t.processor.hostBpm = 120.0; },
          "TAPS FROM THE ROOM", "1/8D  AT 120 BPM", otherBox },
        { "synced delay, host tempo rounded",
          [] (DisplayTest& t) { t.set ("mode", 1); t.set ("sync", 1); t.set ("division", 8); t.processor.hostBpm = 97.6; },
          "TAPS FROM THE ROOM", "1 BAR  AT 98 BPM", otherBox },
        { "free delay", [] (DisplayTest& t) { t.set ("mode", 1); t.set ("sync", 0); t.set ("timeMs", 350); },
          "TAPS FROM THE ROOM", "350 MS", otherBox },
        { "free delay, rounded", [] (DisplayTest& t) { t.set ("mode", 1); t.set ("sync", 0); t.set ("timeMs", 12.4f); },
          "TAPS FROM THE ROOM", "12 MS", otherBox },
        { "eq adds", [] (DisplayTest& t) { t.set ("mode", 2); t.set ("eqAmount", 100); },
          "ROOM TONE", "+100  add room", otherBox },
        { "eq adds a little", [] (DisplayTest& t) { t.set ("mode", 2); t.set ("eqAmount", 0.6f); },
          "ROOM TONE", "+1  add room", otherBox },
        { "eq removes", [] (DisplayTest& t) { t.set ("mode", 2); t.set ("eqAmount", -40); },
          "ROOM TONE", "-40  remove room", otherBox },
        { "eq off", [] (DisplayTest& t) { t.set ("mode", 2); t.set ("eqAmount", 0.4f); },
          "ROOM TONE", "0  off", otherBox },
    };

    for (const auto& c : cases)
    {
        // Clears the room facts for each case. Parameters persist between cases, which is why
        // every setUp sets mode and sync itself.
        showRoom ({});
        c.setUp (*this);
        const auto expected = frameWith ([&] (juce::Graphics& g) {
            drawTitle (g, c.title);
            drawValue (g, c.value, c.valueBox);
        });
        EXPECT_TRUE (sameIn (paint(), expected, { headerBand[0], headerBand[1] })) << c.what;
    }
}

TEST_F (DisplayTest, GradeBadgeTakesTheGradesColourAndPushesTheRt60TextLeft)
{
    struct Case { const char* grade; juce::Colour colour; };
    for (const auto c : { Case { "A", ek::gold }, Case { "B", ek::accent }, Case { "C", ek::warn } })
    {
        // With a grade shown, the value box shrinks to 260 px and ends at 602, clear of the badge
        // at 613.
        showRoom (reverbRoom (1.85, 3.0, c.grade));
        const auto image = paint();
        const auto expected = frameWith ([] (juce::Graphics& g) {
            drawTitle (g, "THE ROOM'S DECAY");
            drawValue (g, "RT60  1.85 s", { 342.0f, 16.0f, 260.0f, 30.0f });
        });

        // Inside the badge's disc (box 613, 17, 28 x 28), clear of its ring and its letter.
        const auto panel = expected.getPixelAt (627, 20);
        // The disc's fill at 0x40 lies over its glow at 0x2E, both in the grade's colour; row 14
        // is 3 px above the disc and inside the glow.
        EXPECT_TRUE (colourNear (image.getPixelAt (627, 20),
                                 over (c.colour.withAlpha ((juce::uint8) 0x40), over (c.colour.withAlpha ((juce::uint8) 0x2E), panel)),
                                 3)) << c.grade;
        // The glow reaches 4 px beyond the disc.
        EXPECT_TRUE (colourNear (image.getPixelAt (627, 14), over (c.colour.withAlpha ((juce::uint8) 0x2E),
                                                                   expected.getPixelAt (627, 14)), 3)) << c.grade;
        // The comparison stops at x 606, short of the badge and its 4 px glow.
        EXPECT_TRUE (sameIn (image, expected, { { 0, 0, 606, 40 } })) << c.grade;
    }
}

TEST_F (DisplayTest, ReverbGridHasFiveLevelLinesOnWholePixelsAndNoneAtMinus90)
{
    showRoom (reverbRoom (0.0, 3.0));
    const auto image = paint();
    const auto panel = frameWith();

    // y = 52 + 178 * level / 90, cut to a whole pixel, for 0, -20, -40, -60 and -80 dB.
    for (const auto row : { 52, 91, 131, 170, 210 })
        for (const auto x : { 60, 400, contentRight - 1 })
            EXPECT_TRUE (colourNear (image.getPixelAt (x, row), over (juce::Colour (0x12FFFFFF), panel.getPixelAt (x, row)), 2))
                << x << ", " << row;

    // Rows 53 and 90 lie next to drawn lines. Row 230 is where −90 dB would fall (52 + 178), and
    // 229 is the row above it.
    for (const auto row : { 53, 90, 229, 230 })
        EXPECT_TRUE (colourNear (image.getPixelAt (400, row), panel.getPixelAt (400, row), 1)) << row;
    EXPECT_TRUE (colourNear (image.getPixelAt (59, 52), panel.getPixelAt (59, 52), 1)) << "grid starts at x 60";
    EXPECT_TRUE (colourNear (image.getPixelAt (contentRight, 52), panel.getPixelAt (contentRight, 52), 1))
        << "grid ends at the content's right edge";

    // Each label box is centred on the unrounded line position, reaching 7 px above and below it.
    const auto labels = frameWith ([] (juce::Graphics& g) {
        for (const auto& [text, y] : { std::pair { "0 dB", 52.0f }, { "-20 dB", 91.5556f }, { "-40 dB", 131.111f },
                                      { "-60 dB", 170.667f }, { "-80 dB", 210.222f } })
            drawAxisText (g, text, { 22.0f, y - 7.0f, 36.0f, 14.0f }, juce::Justification::centredLeft);
    });
    EXPECT_TRUE (sameIn (image, labels, { { 0, 44, 60, 182 } }));
}

TEST_F (DisplayTest, ReverbTimeAxisStepsWithTheResponsesLength)
{
    // In these cases the step is 0.1 s up to 1 s, then 0.5, 1 and 2 s. A 0.05 s response still
    // gets a 0.1 s axis, and 4.2 s labels only the whole steps up to 4.0.
    struct Case { double irSeconds, axis; std::vector<const char*> labels; double step; };
    const Case cases[] = {
        { 0.05, 0.1, { "0.0s", "0.1s" }, 0.1 },
        // Three additions of 0.1 overshoot 0.3 a little; the last label must still be there.
        { 0.3, 0.3, { "0.0s", "0.1s", "0.2s", "0.3s" }, 0.1 },
        { 1.0, 1.0, { "0.0s", "0.1s", "0.2s", "0.3s", "0.4s", "0.5s", "0.6s", "0.7s", "0.8s", "0.9s", "1.0s" }, 0.1 },
        { 2.5, 2.5, { "0.0s", "0.5s", "1.0s", "1.5s", "2.0s", "2.5s" }, 0.5 },
        { 4.2, 4.2, { "0.0s", "1.0s", "2.0s", "3.0s", "4.0s" }, 1.0 },
        { 6.0, 6.0, { "0.0s", "1.0s", "2.0s", "3.0s", "4.0s", "5.0s", "6.0s" }, 1.0 },
        { 12.0, 12.0, { "0.0s", "2.0s", "4.0s", "6.0s", "8.0s", "10.0s", "12.0s" }, 2.0 },
    };

    for (const auto& c : cases)
    {
        showRoom (reverbRoom (0.0, c.irSeconds));
        const auto expected = frameWith ([&] (juce::Graphics& g) {
            for (size_t i = 0; i < c.labels.size(); ++i)
            {
                // For 2.5 s, "1.0s" is label 2 and lands at 60 + 2·0.5 / 2.5·582 = 292.8.
                const auto x = 60.0f + (float) ((double) i * c.step / c.axis) * 582.0f;
                drawAxisText (g, c.labels[i], { x - 20.0f, 233.0f, 40.0f, 14.0f }, juce::Justification::centred);
            }
        });
        EXPECT_TRUE (sameIn (paint(), expected, { { 0, 231, width, 18 } })) << c.irSeconds << " s";
    }
}

TEST_F (DisplayTest, DecayCurveIsAGlowingAccentLineOverAFilledArea)
{
    auto facts = reverbRoom (0.0, 2.0);
    facts.decayCurve.assign (300, -45.0f); // lies on y = 52 + 178 / 2 = 141
    showRoom (facts);
    const auto image = paint();
    const auto panel = frameWith();

    // The line, 2.5 px wide on y 141, covers rows 140 and 141 with the accent gradient laid across the plot.
    const auto accent = ek::accentGradient ({ 60.0f, 141.0f }, { 642.0f, 141.0f });
    // The gradient is sampled at the pixel centre, x + 0.5, as a fraction of the 582 px plot, so x
    // 351 reads at 0.5.
    for (const auto x : { 80, 351, 620 })
        for (const auto row : { 140, 141 })
            EXPECT_TRUE (colourNear (image.getPixelAt (x, row), accent.getColourAtPosition ((x + 0.5 - 60.0) / 582.0), 4))
                << x << ", " << row;

    // The glow reaches row 137, four rows above the line, but not row 120.
    EXPECT_TRUE (differs (image.getPixelAt (351, 137), panel.getPixelAt (351, 137), 3)) << "glow above the line";
    EXPECT_TRUE (colourNear (image.getPixelAt (351, 120), panel.getPixelAt (351, 120), 1)) << "nothing above the glow";

    // The fill's middle stop, magenta at 0x1F, sits 45 % of the way down the plot (y 132).
    facts.decayCurve.assign (300, 0.0f);
    showRoom (facts);
    const auto underFlatTop = paint();
    EXPECT_TRUE (colourNear (underFlatTop.getPixelAt (351, 132), over (ek::magenta.withAlpha ((juce::uint8) 0x1F), panel.getPixelAt (351, 132)), 2));
    EXPECT_TRUE (colourNear (underFlatTop.getPixelAt (351, 229), panel.getPixelAt (351, 229), 2)) << "fades out at the bottom";

    // Back on the −45 dB picture, row 170 lies under the line, inside the fill.
    const auto filled = image.getPixelAt (351, 170);
    EXPECT_TRUE (differs (filled, panel.getPixelAt (351, 170), 3)) << "area below the line is filled";
    EXPECT_GT (filled.getBlue(), filled.getGreen()) << "filled in violet and magenta";
    EXPECT_TRUE (colourNear (image.getPixelAt (40, 190), panel.getPixelAt (40, 190), 1)) << "fill stays in the plot";
}

TEST_F (DisplayTest, Rt60MarkerMeetsTheMinus60LineAtTheRt60AndOnlyInsideTheAxis)
{
    // The plot covers x 60 to 642 and y 50 to 230, inclusive.
    const auto plotOnly = juce::Rectangle<int> (60, 50, 583, 181);

    showRoom (reverbRoom (0.0, 2.0));
    const auto withoutMarker = paint();

    // An RT60 at or past the end of the 2 s axis must draw no marker, and must match the baseline
    // whose RT60 is 0.
    for (const auto outside : { 2.0, 3.5 })
    {
        showRoom (reverbRoom (outside, 2.0));
        EXPECT_TRUE (sameIn (paint(), withoutMarker, { plotOnly })) << "RT60 " << outside;
    }

    // 1.0 s on a 2.0 s axis: x = 60 + 582 / 2 = 351, y(-60 dB) = 170.67.
    showRoom (reverbRoom (1.0, 2.0));
    const auto withMarker = paint();
    // Each pixel the marker changes is sorted into one of three groups: the horizontal leg at y
    // 170 ± 1 up to x 352, the vertical leg at x 350 ± 1 from y 170 to 230, or stray.
    int onLevelLeg = 0, onTimeLeg = 0, stray = 0, levelLegStart = width, timeLegEnd = 0;
    for (int y = plotOnly.getY(); y < plotOnly.getBottom(); ++y)
        for (int x = plotOnly.getX(); x < plotOnly.getRight(); ++x)
        {
            if (! differs (withMarker.getPixelAt (x, y), withoutMarker.getPixelAt (x, y), 1))
                continue;
            if (std::abs (y - 170) <= 1 && x <= 352)
            {
                ++onLevelLeg;
                levelLegStart = juce::jmin (levelLegStart, x);
            }
            else if (std::abs (x - 350) <= 1 && y >= 170 && y <= 230)
            {
                ++onTimeLeg;
                timeLegEnd = juce::jmax (timeLegEnd, y);
            }
            else
                ++stray;
        }

    // Dashes of 4 on, 4 off: about half of each leg is drawn.
    EXPECT_GT (onLevelLeg, 291 / 2);
    EXPECT_GT (onTimeLeg, 59 / 2);
    EXPECT_EQ (stray, 0);
    // From the level axis at x 60 across, and down to the plot's bottom at y 230 (the last dash may be short).
    EXPECT_LE (levelLegStart, 61);
    EXPECT_GE (timeLegEnd, 226);
}

class DelayDisplayTest : public DisplayTest
{
protected:
    // The time line runs from x 32 to 632 on y 144; probes sit 3 px above it, clear of its dashes and
    // inside the smallest dot (radius 4 + 13 * sqrt (0.01)).
    static constexpr float lineLeft = 32.0f, lineLength = 600.0f;
    static constexpr int probeY = 141;

    // Every Delay case starts free-running at 350 ms, so positions depend only on the taps and the
    // feedback.
    DelayDisplayTest()
    {
        set ("mode", 1);
        set ("sync", 0);
        set ("timeMs", 350);
    }

    // The gradient runs from 0 to 1 and is sampled at the fraction along the line, (x − 32) / 600,
    // so the colour depends only on position.
    static juce::Colour accentAt (double x) { return ek::accentGradient ({}, { 1.0f, 0.0f }).getColourAtPosition ((x - lineLeft) / lineLength); }

    // A dot of level a over its own halo, laid over whatever was there.
    static juce::Colour dotOver (juce::Colour below, double x, double level)
    {
        // The dot's opacity is level + 0.1, held within 0.15 – 1, so a level of 0.09 gives 0.19.
        // The halo gets a quarter of that opacity.
        const auto opacity = juce::jmax (0.15f, juce::jmin (1.0f, (float) level + 0.1f));
        const auto colour = accentAt (x);
        return over (colour.withAlpha (opacity), over (colour.withAlpha (0.25f * opacity), below));
    }
};

TEST_F (DelayDisplayTest, DryMarkerStandsOnTimeZero)
{
    showRoom ({});
    const auto image = paint();

    // Rows 106 and 182 fall inside an 80 px bar centred on 144, and row 102 falls outside it.
    // Column 35 lies past the bar's 4 px width.
    for (const auto y : { 106, 144, 182 })
        EXPECT_TRUE (colourNear (image.getPixelAt (31, y), ek::fg, 1)) << y;
    EXPECT_TRUE (differs (image.getPixelAt (31, 102), ek::fg, 40)) << "the bar is 80 px tall";
    EXPECT_TRUE (differs (image.getPixelAt (35, 144), ek::fg, 40)) << "and 4 px wide";
}

TEST_F (DelayDisplayTest, FeedbackDecidesHowManyGenerationsOfASingleTapAreDrawn)
{
    // No taps: one dot at T, repeats at 2T to 5T, on a span of 5.3 T.
    struct Case { float feedback; int generations; };
    // The level of generation k is feedback^k. 0.3^4 ≈ 0.0081 is left out, while 0.3^3 ≈ 0.027 and
    // 0.35^4 ≈ 0.015 are drawn. At 95 % the count still stops at five.
    for (const auto c : { Case { 0.0f, 1 }, Case { 30.0f, 4 }, Case { 35.0f, 5 }, Case { 95.0f, 5 } })
    {
        showRoom ({});
        set ("feedback", c.feedback);
        const auto image = paint();
        const auto panel = frameWith();

        for (int k = 0; k < 5; ++k)
        {
            // Generation k sits at (k + 1)·T on a span of 5.3 T, so k = 0 falls at 32 + 600 / 5.3
            // ≈ 145.2.
            const auto x = lineLeft + (k + 1) / 5.3 * lineLength;
            const auto probe = image.getPixelAt ((int) x, probeY);
            if (k < c.generations)
            {
                // pow(0, 0) is 1, so the first dot is at full level even with no feedback.
                const auto level = std::pow (c.feedback / 100.0, k);
                EXPECT_TRUE (colourNear (probe, dotOver (panel.getPixelAt ((int) x, probeY), x, level), 4))
                    << "feedback " << c.feedback << ", generation " << k;

                // Between the dot's radius r and its halo's 1.8 r only the halo shows.
                const auto haloY = 144 - juce::roundToInt (1.4 * (std::sqrt (level) * 13.0 + 4.0));
                const auto opacity = juce::jmax (0.15f, juce::jmin (1.0f, (float) level + 0.1f));
                EXPECT_TRUE (colourNear (image.getPixelAt ((int) x, haloY),
                                         over (accentAt (x).withAlpha (0.25f * opacity), panel.getPixelAt ((int) x, haloY)), 2))
                    << "halo of feedback " << c.feedback << ", generation " << k;
            }
            else
                EXPECT_TRUE (colourNear (probe, panel.getPixelAt ((int) x, probeY), 1))
                    << "feedback " << c.feedback << ", generation " << k;
        }
    }
}

TEST_F (DelayDisplayTest, TapsAreStretchedSoTheFirstFallsOnTheDelayTimeAndTheLastOnTwiceIt)
{
    EkkoraProcessor::View facts;
    // Taps at 4 and 11.5 ms with no feedback give only two dots, which the stretch moves to T and
    // 2T.
    facts.taps = { { 0.004, 1.0 }, { 0.0115, 1.0 } };
    showRoom (facts);
    set ("feedback", 0);
    const auto image = paint();

    // Opaque violet dots stand out from their faint halos: find each one's run along the time line,
    // right of the dry marker.
    std::vector<double> centres;
    // The scan starts 8 px past the line's left end to skip the dry marker. Blue above 160 marks
    // the opaque dots rather than the halos, and each run's midpoint counts as a centre.
    for (int x = (int) lineLeft + 8, runStart = -1; x <= (int) (lineLeft + lineLength); ++x)
    {
        const bool inDot = image.getPixelAt (x, 144).getBlue() > 160;
        if (inDot && runStart < 0)
            runStart = x;
        if (! inDot && runStart >= 0)
        {
            centres.push_back ((runStart + x) / 2.0);
            runStart = -1;
        }
    }

    // L = 2T and the span is 5 L + 0.3 T = 10.3 T.
    ASSERT_EQ (centres.size(), 2u);
    // The expected centres are 32 + 600 / 10.3 ≈ 90.3 and 32 + 1200 / 10.3 ≈ 148.5.
    EXPECT_NEAR (centres[0], lineLeft + 1.0 / 10.3 * lineLength, 0.75);
    EXPECT_NEAR (centres[1], lineLeft + 2.0 / 10.3 * lineLength, 0.75);
    EXPECT_TRUE (colourNear (image.getPixelAt ((int) centres[0], probeY), accentAt (centres[0]), 3));
}

TEST_F (DelayDisplayTest, HostTempoChangesTheHeaderButMovesNoDot)
{
    EkkoraProcessor::View facts;
    facts.taps = { { 0.004, 1.0 }, { 0.007, 0.5 }, { 0.0115, 0.7 } };
    showRoom (facts);
    set ("sync", 1);

    processor.hostBpm = 120.0;
    const auto at120 = paint();
    processor.hostBpm = 87.0;
    const auto at87 = paint();

    // Everything below y 46 stays the same. Only the lower header strip, which the value text
    // reaches, may differ.
    EXPECT_TRUE (sameIn (at87, at120, { { 0, 46, width, height - 46 } }));
    EXPECT_FALSE (sameIn (at87, at120, { headerBand[1] }));
}

TEST_F (DelayDisplayTest, FooterExplainsTheRepeats)
{
    showRoom ({});
    const auto expected = frameWith ([] (juce::Graphics& g) {
        drawText (g, "Each repeat follows this room's first reflections, stretched to your tempo.", ek::dim,
                  ek::text (12.0f, false), { 22.0f, 232.0f, 620.0f, 16.0f }, juce::Justification::centredLeft);
    });
    EXPECT_TRUE (sameIn (paint(), expected, { { 0, 228, width, 24 } }));
}

class EqDisplayTest : public DisplayTest
{
protected:
    EqDisplayTest() { set ("mode", 2); }

    // A log axis over 20 Hz – 20 kHz, a ratio of 1000, spread across 582 px. 1 kHz gives 60 +
    // 582·log(50)/log(1000) ≈ 389.6.
    static float xAt (double hertz) { return 60.0f + 582.0f * (float) (std::log (hertz / 20.0) / std::log (1000.0)); }
};

TEST_F (EqDisplayTest, GridMarksLevelsEvery6DbWithABrighterZeroAndFiveFrequencies)
{
    showRoom ({});
    const auto image = paint();
    const auto panel = frameWith();

    // y = 48 + (18 - level) / 36 * 182, cut to a whole pixel.
    struct Row { int y; juce::uint8 alpha; };
    for (const auto row : { Row { 48, 0x12 }, Row { 78, 0x12 }, Row { 108, 0x12 }, Row { 139, 0x2E },
                            Row { 169, 0x12 }, Row { 199, 0x12 }, Row { 230, 0x12 } })
        EXPECT_TRUE (colourNear (image.getPixelAt (400, row.y),
                                 over (juce::Colours::white.withAlpha (row.alpha), panel.getPixelAt (400, row.y)), 2))
            << row.y;

    // 20 Hz at x 60, 100 Hz at 195, 1 kHz at 389, 10 kHz at 583, 20 kHz at 642.
    for (const auto column : { 60, 195, 389, 583, 642 })
        EXPECT_TRUE (colourNear (image.getPixelAt (column, 60),
                                 over (juce::Colour (0x12FFFFFF), panel.getPixelAt (column, 60)), 2))
            << column;
    // Row 47 lies one row above the plot's top at 48.
    EXPECT_TRUE (colourNear (image.getPixelAt (389, 47), panel.getPixelAt (389, 47), 1)) << "columns start at the plot";

    const auto labels = frameWith ([] (juce::Graphics& g) {
        // Levels run from +18 down to −18 in 6 dB steps; positive levels get a plus sign and 0
        // gets none.
        for (int level = 18; level >= -18; level -= 6)
            drawAxisText (g, (level > 0 ? "+" : "") + juce::String (level),
                          { 22.0f, 48.0f + (18.0f - (float) level) / 36.0f * 182.0f - 7.0f, 34.0f, 14.0f },
                          juce::Justification::centredLeft);
        for (const auto& [text, hertz] : { std::pair { "20", 20.0 }, { "100", 100.0 }, { "1k", 1000.0 },
                                          { "10k", 10000.0 }, { "20k", 20000.0 } })
            drawAxisText (g, text, { xAt (hertz) - 20.0f, 233.0f, 40.0f, 14.0f }, juce::Justification::centred);
    });
    // The comparison covers only the left margin and the row of frequency labels.
    EXPECT_TRUE (sameIn (image, labels, { { 0, 40, 58, 191 }, { 0, 231, width, 18 } }));
}

TEST_F (EqDisplayTest, AppliedCurveIsTheRoomCurveScaledByTheAmountAndHeldInsideTheAxis)
{
    EkkoraProcessor::View facts;
    facts.tone = { { 20.0, 30.0 }, { 1000.0, 30.0 }, { 20000.0, 30.0 } };
    showRoom (facts);

    // +30 dB reads as +18 at full amount; the line is 2.5 px wide around its y.
    struct Case { float amount; int rows[2]; };
    // The +30 dB curve is scaled by amount / 100 and held to ±18. So 100 % and 60 % both read +18
    // (y 48), 0 reads 0 dB at 139, and −100 % gives −30, held at −18 (y 230).
    for (const auto c : { Case { 100.0f, { 47, 48 } }, Case { 60.0f, { 47, 48 } }, Case { 0.0f, { 138, 139 } },
                          Case { -100.0f, { 229, 230 } } })
    {
        set ("eqAmount", c.amount);
        const auto image = paint();
        const auto accent = ek::accentGradient ({ 60.0f, 139.0f }, { 642.0f, 139.0f });
        for (const auto x : { 100, 350, 600 })
            for (const auto row : c.rows)
                EXPECT_TRUE (colourNear (image.getPixelAt (x, row), accent.getColourAtPosition ((x + 0.5 - 60.0) / 582.0), 4))
                    << "amount " << c.amount << " at " << x << ", " << row;
    }
}

TEST_F (EqDisplayTest, TonePointsOutsideTheAudibleRangeAreLeftOut)
{
    EkkoraProcessor::View facts;
    facts.tone = { { 100.0, 6.0 }, { 1000.0, -6.0 }, { 5000.0, 3.0 } };
    showRoom (facts);
    set ("eqAmount", 50);
    const auto inRangeOnly = paint();

    facts.tone = { { 10.0, 18.0 }, { 19.9, -18.0 }, { 100.0, 6.0 }, { 1000.0, -6.0 }, { 5000.0, 3.0 },
                   { 20001.0, 18.0 }, { 40000.0, -18.0 } };
    showRoom (facts);
    // With tolerance 0, the points at 10, 19.9, 20001 and 40000 Hz must change no pixel at all.
    EXPECT_TRUE (sameIn (paint(), inRangeOnly, { { 0, 0, width, height } }, 0));

    facts.tone = { { 100.0, 6.0 }, { 1000.0, 6.0 }, { 5000.0, 3.0 } };
    showRoom (facts);
    // A changed in-range point must change pixels, which shows the equal comparison above can tell
    // pictures apart.
    EXPECT_FALSE (sameIn (paint(), inRangeOnly, { { 0, 0, width, height } }, 0)) << "the probe can see a change";
}

TEST_F (EqDisplayTest, RoomCurveIsDrawnDashedEvenWhenTheAmountIsZero)
{
    EkkoraProcessor::View facts;
    facts.tone = { { 20.0, 18.0 }, { 20000.0, 18.0 } };
    showRoom (facts);
    set ("eqAmount", 0);
    const auto image = paint();
    const auto panel = frameWith();

    // A 1.2 px dashed line on y 48 (3 on, 4 off), over the +18 grid line; the applied curve is far below.
    int drawn = 0, gaps = 0;
    // Counts the pixels along row 48 that differ from the bare +18 grid line. With dashes of 3 on
    // and 4 off, about 3/7 of them should.
    for (int x = 61; x < 640; ++x)
    {
        const auto expectedGrid = over (juce::Colour (0x12FFFFFF), panel.getPixelAt (x, 48));
        if (differs (image.getPixelAt (x, 48), expectedGrid, 3))
            ++drawn;
        else
            ++gaps;
    }
    EXPECT_NEAR ((double) drawn / (drawn + gaps), 3.0 / 7.0, 0.12);
}

TEST_F (DisplayTest, TinySizesStillDrawThePanelInEveryMode)
{
    auto facts = reverbRoom (1.0, 2.0, "B");
    facts.decayCurve = { 0.0f, -90.0f };
    facts.taps = { { 0.01, 1.0 }, { 0.02, 0.5 } };
    facts.tone = { { 100.0, 6.0 }, { 1000.0, -6.0 } };
    showRoom (facts);

    for (const auto& [w, h] : { std::pair { 0, 0 }, { 1, 1 }, { 40, 30 }, { 100, 60 }, { 120, 300 } })
        for (const auto mode : { 0, 1, 2 })
        {
            set ("mode", (float) mode);
            display.setSize (w, h);
            // A 0 × 0 display still paints into a 1 × 1 image. Only sizes above 2 px check that
            // the centre pixel is not transparent.
            juce::Image image (juce::Image::ARGB, juce::jmax (w, 1), juce::jmax (h, 1), true);
            juce::Graphics g (image);
            display.paintEntireComponent (g, true);
            if (w > 2 && h > 2)
            {
                EXPECT_GT (image.getPixelAt (w / 2, h / 2).getAlpha(), 0) << w << " x " << h << ", mode " << mode;
            }
        }
}
} // namespace
