/*
 * Draws single rotary sliders with EkkoraLookAndFeel onto grey images and compares chosen pixels
 * with colours worked out here. The backplate and track are translucent layers over grey, the
 * value arc is the accent gradient and the cap is a vertical gradient. The cases vary the position
 * and the bipolar property to see where the arc starts and where the pointer points; a 36 px knob
 * must leave its image untouched.
 */
#include "ui/Rendering.h"
#include "ui/EkkoraLookAndFeel.h"
#include "ui/Style.h"

namespace
{
using uitest::colourNear;
using uitest::over;

// The sweep covers 1.5 π. JUCE measures these angles clockwise from the top, so the start is lower
// left, the end is lower right and position 0.5 lands at 2 π, straight up.
constexpr float startAngle = 1.25f * juce::MathConstants<float>::pi;
constexpr float endAngle = 2.75f * juce::MathConstants<float>::pi;

const auto grey = juce::Colour (0xFF808080);
const auto white = juce::Colours::white;

// A 120 px knob: centre (60, 60), outer radius 54, track radius 50, cap radius 42.
juce::Image drawKnob (float position, bool bipolar)
{
    EkkoraLookAndFeel lnf;
    juce::Slider slider;
    if (bipolar)
        slider.getProperties().set ("bipolar", true);

    return uitest::render (120, 120, grey, [&] (juce::Graphics& g)
    {
        lnf.drawRotarySlider (g, 0, 0, 120, 120, position, startAngle, endAngle, slider);
    });
}

// Black at alpha 0x59 over grey gives the backplate; the track adds white at alpha 0x1A over that.
const auto backplate = over (juce::Colours::black.withAlpha ((juce::uint8) 0x59), grey);
const auto track = over (white.withAlpha ((juce::uint8) 0x1A), backplate);

// Where the value arc is drawn, its last pass is the opaque accent gradient laid from x 6 to x 114.
juce::Colour accentAt (int x)
{
    // Maps the pixel centre onto the gradient's 108 px. For x 10, t ≈ 0.042, which is violet moved
    // 0.083 toward magenta; for x 109, t ≈ 0.958, which is magenta moved 0.917 toward orange.
    const auto t = ((float) x + 0.5f - 6.0f) / 108.0f;
    return t < 0.5f ? ek::violet.interpolatedWith (ek::magenta, t * 2.0f)
                    : ek::magenta.interpolatedWith (ek::orange, t * 2.0f - 1.0f);
}

TEST (KnobDrawing, BackplateShowsInTheGapBelowTheTrack)
{
    // Straight below the centre lies the gap between the arc's ends, so only the backplate shows
    // at y 107.
    EXPECT_TRUE (colourNear (drawKnob (0.3f, false).getPixelAt (60, 107), backplate, 2));
}

TEST (KnobDrawing, ValueArcRunsFromStartOrFromCentre)
{
    // The probes lie about 50 px from the centre, on the track radius: top, left and right.
    const juce::Point<int> top (60, 10), left (10, 60), right (109, 60);
    const auto lit = juce::Colours::transparentBlack;  // stands for "the accent at this point"

    struct Case { const char* name; float position; bool bipolar; juce::Point<int> probe; juce::Colour expected; };
    // Unipolar arcs fill from the start angle. Bipolar ones fill from the top toward the value, so
    // at 0.5 neither side is lit.
    const Case cases[] = {
        { "unipolar at minimum", 0.0f, false, left, track },
        { "unipolar at minimum", 0.0f, false, top, track },
        { "unipolar halfway", 0.5f, false, left, lit },
        { "unipolar halfway", 0.5f, false, right, track },
        { "unipolar at maximum", 1.0f, false, left, lit },
        { "unipolar at maximum", 1.0f, false, top, lit },
        { "unipolar at maximum", 1.0f, false, right, lit },
        { "bipolar at centre", 0.5f, true, left, track },
        { "bipolar at centre", 0.5f, true, right, track },
        { "bipolar at maximum", 1.0f, true, right, lit },
        { "bipolar at maximum", 1.0f, true, left, track },
        { "bipolar at minimum", 0.0f, true, left, lit },
        { "bipolar at minimum", 0.0f, true, right, track },
    };

    for (const auto& c : cases)
    {
        // Cases marked lit expect the accent gradient at the probe's x.
        const auto expected = c.expected == lit ? accentAt (c.probe.x) : c.expected;
        EXPECT_TRUE (colourNear (drawKnob (c.position, c.bipolar).getPixelAt (c.probe.x, c.probe.y), expected, 4))
            << c.name << " at " << c.probe.toString();
    }
}

TEST (KnobDrawing, KnobTooSmallForItsCapDrawsNothing)
{
    EkkoraLookAndFeel lnf;
    juce::Slider slider;
    const auto image = uitest::render (36, 36, grey, [&] (juce::Graphics& g)
    {
        // At 36 px the knob is too small for its cap, so every pixel must stay grey.
        lnf.drawRotarySlider (g, 0, 0, 36, 36, 0.5f, startAngle, endAngle, slider);
    });

    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            ASSERT_EQ (image.getPixelAt (x, y), grey) << x << "," << y;
}

TEST (KnobDrawing, CapIsAVerticalGradient)
{
    // The cap gradient runs 84 px down from y 18, the cap's top at radius 42; the centre pixel at
    // 60.5 gives t ≈ 0.506.
    const auto t = (60.5f - 18.0f) / 84.0f;
    const auto expected = juce::Colour (0xFF2A2440).interpolatedWith (juce::Colour (0xFF0C0A14), t);
    EXPECT_TRUE (colourNear (drawKnob (0.7f, false).getPixelAt (60, 60), expected, 2));
}

TEST (KnobDrawing, PointerTurnsFromLowerLeftToLowerRight)
{
    // Mirror-image probes on row 79, below the centre, where the pointer lies at the start and end
    // angles.
    const juce::Point<int> lowerLeft (40, 79), lowerRight (79, 79);
    const auto capAt = [] (int y)
    {
        return juce::Colour (0xFF2A2440).interpolatedWith (juce::Colour (0xFF0C0A14), ((float) y + 0.5f - 18.0f) / 84.0f);
    };

    const auto atStart = drawKnob (0.0f, false);
    EXPECT_TRUE (colourNear (atStart.getPixelAt (lowerLeft.x, lowerLeft.y), white, 2));
    EXPECT_TRUE (colourNear (atStart.getPixelAt (lowerRight.x, lowerRight.y), capAt (lowerRight.y), 2));

    const auto atEnd = drawKnob (1.0f, false);
    EXPECT_TRUE (colourNear (atEnd.getPixelAt (lowerRight.x, lowerRight.y), white, 2));
    EXPECT_TRUE (colourNear (atEnd.getPixelAt (lowerLeft.x, lowerLeft.y), capAt (lowerLeft.y), 2));

    // Pointing straight up halfway; the halo hugs the pointer in the accent colour.
    const auto halfway = drawKnob (0.5f, false);
    EXPECT_TRUE (colourNear (halfway.getPixelAt (60, 30), white, 2));
    // Three pixels left of the pointer, the blue channel must be more than 20 above the cap's,
    // from the halo.
    EXPECT_GT (halfway.getPixelAt (57, 30).getBlue(), capAt (30).getBlue() + 20);
}
} // namespace
