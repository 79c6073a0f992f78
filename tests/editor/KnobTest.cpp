/*
 * Checks a Knob's layout, its rotary settings, the caption and value text it draws, and how it
 * behaves with an unknown parameter id. It also checks the two-way link between slider and
 * parameter and where the value arc is painted. The fixture keeps every knob it makes in a vector
 * with a shared look-and-feel and a chosen size. Tests render the knob and compare pixels, using
 * render, sameIn, drawText, over and colourNear from the display test support. Text checks compare
 * only the bottom strip, and arc checks probe single pixels on the arc's radius.
 */
#include "DisplayTestSupport.h"
#include "ui/EkkoraLookAndFeel.h"
#include "editor/Knob.h"

#include <cmath>

namespace
{
using namespace displaytest;

class KnobTest : public ::testing::Test
{
protected:
    // Knobs live until the end of the test, as in an editor; they go before the look-and-feel they use.
    Knob& knob (const char* id, const char* label = "LABEL", bool bipolar = false, int width = 110, int height = 146)
    {
        // The vector holds unique_ptrs, so growing it never moves a Knob, and the references
        // returned earlier stay valid.
        knobs.push_back (std::make_unique<Knob> (processor.apvts, id, label, bipolar));
        knobs.back()->setLookAndFeel (&lookAndFeel);
        knobs.back()->setSize (width, height);
        return *knobs.back();
    }

    void set (const char* id, float value) { setParameter (processor, id, value); }

    float valueOf (const char* id) const { return processor.apvts.getRawParameterValue (id)->load(); }

    // The caption and the value text as they should read under a knob of 110 x 146.
    static juce::Image expectedStrip (const juce::String& label, const juce::String& value)
    {
        // The caption band runs from y 110 to 127 and the value band from 127 to 146, both centred
        // across the 110 px width.
        return render (110, 146, [&] (juce::Graphics& g) {
            drawText (g, label, ek::dim, ek::text (11.0f, true).withExtraKerningFactor (0.16f), { 0.0f, 110.0f, 110.0f, 17.0f },
                      juce::Justification::centred);
            drawText (g, value, ek::fg, ek::text (13.5f, true), { 0.0f, 127.0f, 110.0f, 19.0f }, juce::Justification::centred);
        });
    }

    // Rows 108 to 146 hold the two text bands with two rows to spare above. Comparing only this
    // area keeps the dial out of the text checks.
    inline static const juce::Rectangle<int> strip { 0, 108, 110, 38 };

    SupportFolderInUse supportFolder;
    EkkoraProcessor processor;
    EkkoraLookAndFeel lookAndFeel;
    // Declared after lookAndFeel, so the knobs are destroyed before it.
    std::vector<std::unique_ptr<Knob>> knobs;
};

// The slider is the largest square that fits above a 36 px strip, centred in that area. 150 x 146
// gives a 110 square shifted 20 right, and 80 x 146 gives an 80 square 15 down. An area too small
// for a square gives an empty rectangle.
TEST_F (KnobTest, SliderTakesTheSquareAboveTheTextStrip)
{
    struct Case { int width, height; juce::Rectangle<int> slider; };
    for (const auto c : { Case { 110, 146, { 0, 0, 110, 110 } }, Case { 150, 146, { 20, 0, 110, 110 } },
                          Case { 80, 146, { 0, 15, 80, 80 } }, Case { 60, 30, { 30, 0, 0, 0 } },
                          Case { 0, 0, { 0, 0, 0, 0 } } })
        EXPECT_EQ (knob ("mix", "MIX", false, c.width, c.height).slider.getBounds(), c.slider)
            << c.width << " x " << c.height;
}

// The angles are 1.25 pi and 2.75 pi, a sweep of 1.5 pi (270 degrees) that stops at both ends. The
// bipolar choice is carried as the slider's "bipolar" property, whatever it was constructed with.
TEST_F (KnobTest, SliderIsARotaryOf270DegreesWithoutTextBoxCarryingTheBipolarFlag)
{
    for (const auto bipolar : { false, true })
    {
        const auto& slider = knob ("tone", "TONE", bipolar).slider;
        EXPECT_EQ (slider.getSliderStyle(), juce::Slider::RotaryHorizontalVerticalDrag);
        EXPECT_EQ (slider.getTextBoxPosition(), juce::Slider::NoTextBox);

        const auto rotary = slider.getRotaryParameters();
        EXPECT_NEAR (rotary.startAngleRadians, 3.9269908f, 1.0e-6f);
        EXPECT_NEAR (rotary.endAngleRadians, 8.6393798f, 1.0e-6f);
        EXPECT_TRUE (rotary.stopAtEnd);
        EXPECT_EQ ((bool) slider.getProperties()["bipolar"], bipolar);
        EXPECT_TRUE (slider.isVisible());
    }
}

TEST_F (KnobTest, ShowsTheParametersOwnValueTextUnderItsCaption)
{
    struct Case { const char* id; const char* label; float value; const char* text; };
    const Case cases[] = {
        { "mix", "MIX", 35.0f, "35%" },
        { "predelay", "PRE-DELAY", 12.4f, "12 ms" },
        { "timeMs", "TIME", 350.0f, "350 ms" },
        { "division", "TIME", 3.0f, "1/8D" },
        { "division", "TIME", 8.0f, "1 BAR" },
        { "tone", "TONE", -40.0f, "DARK 40" },
        { "tone", "TONE", 0.5f, "FLAT" },
        { "eqAmount", "AMOUNT", 100.0f, "+100" },
        { "eqAmount", "AMOUNT", -30.0f, "-30" },
    };

    for (const auto& c : cases)
    {
        set (c.id, c.value);
        // The parameter is set before the knob exists, so this checks the text a knob shows when
        // it is first built.
        EXPECT_TRUE (sameIn (render (knob (c.id, c.label)), expectedStrip (c.label, c.text), { strip })) << c.id << " " << c.text;
    }
}

// With no parameter of that id, there is neither a parameter pointer nor an attachment, and the
// value line is empty.
TEST_F (KnobTest, UnknownParameterLeavesTheKnobUnattachedWithOnlyItsCaption)
{
    auto& unknown = knob ("loudness", "LOUDNESS");
    EXPECT_EQ (unknown.param, nullptr);
    EXPECT_EQ (unknown.attachment, nullptr);
    EXPECT_TRUE (sameIn (render (unknown), expectedStrip ("LOUDNESS", {}), { strip }));

    unknown.slider.setValue (7.0); // nothing to carry the value anywhere, and nothing breaks
}

// No message loop is run between set and render, so the slider and the text must follow the
// parameter at once.
TEST_F (KnobTest, ParameterChangesFromOutsideMoveTheSliderAndTheTextAtOnce)
{
    auto& mix = knob ("mix", "MIX");
    set ("mix", 80.0f);

    EXPECT_DOUBLE_EQ (mix.slider.getValue(), 80.0);
    EXPECT_TRUE (sameIn (render (mix), expectedStrip ("MIX", "80%"), { strip }));
}

TEST_F (KnobTest, TurningTheSliderSetsTheParameter)
{
    struct Case { const char* id; double sliderValue; float expected; };
    for (const auto c : { Case { "mix", 62.0, 62.0f }, Case { "timeMs", 1200.0, 1200.0f }, Case { "division", 6.0, 6.0f },
                          Case { "eqAmount", -75.0, -75.0f } })
    {
        // Synchronous notification makes the slider's listeners run inside setValue, so the
        // parameter can be read on the next line.
        knob (c.id).slider.setValue (c.sliderValue, juce::sendNotificationSync); // as a drag does
        EXPECT_NEAR (valueOf (c.id), c.expected, 1.0e-3f) << c.id;
    }

    // The slider shares the parameter's range and skew, so its middle is the parameter's skewed middle.
    auto& time = knob ("timeMs").slider;
    // Half the slider's travel must land on the parameter's skewed midpoint, not the arithmetic
    // middle of its range.
    EXPECT_NEAR (time.proportionOfLengthToValue (0.5), processor.apvts.getParameter ("timeMs")->convertFrom0to1 (0.5f), 1.0e-3);
}

// Probes on the value arc's radius (49 - 4 = 45 around the centre 55, 55 of a 110 px slider) at 10:30
// and at 1:30; angles count clockwise from twelve o'clock.
juce::Point<int> onArcAt (float degrees)
{
    // A clockwise angle from twelve o'clock maps to x = 55 + 45 sin and y = 55 - 45 cos, since
    // screen y grows downward. For example, -45 degrees gives 23.18, floored to pixel (23, 23).
    const auto radians = juce::degreesToRadians (degrees);
    return { (int) std::floor (55.0f + 45.0f * std::sin (radians)), (int) std::floor (55.0f - 45.0f * std::cos (radians)) };
}

// The sweep starts at -135 degrees. Unipolar mix 50 ends its arc at twelve o'clock, so it lights
// only the left probe, while 75 reaches 67.5 degrees and lights both. Bipolar tone runs from
// twelve o'clock, so 50 lights only the right probe and 0 lights neither.
TEST_F (KnobTest, BipolarArcGrowsFromTheCentreAndUnipolarFromTheStart)
{
    struct Case { const char* id; bool bipolar; float value; bool leftArc, rightArc; };
    const Case cases[] = {
        { "tone", true, 0.0f, false, false },
        { "tone", true, 50.0f, false, true },
        { "tone", true, -50.0f, true, false },
        { "tone", true, 100.0f, false, true },
        { "tone", true, -100.0f, true, false },
        { "mix", false, 0.0f, false, false },
        { "mix", false, 50.0f, true, false },
        { "mix", false, 75.0f, true, true },
        { "mix", false, 100.0f, true, true },
    };

    // Backplate, then the faint track: what the arc's radius shows where no value arc is drawn.
    const auto track = over (juce::Colour (0x1AFFFFFF), over (juce::Colour (0x59000000), ek::night));
    // The gradient spans x 6 to 104, the centre plus or minus 49.
    const auto accent = ek::accentGradient ({ 6.0f, 55.0f }, { 104.0f, 55.0f });

    for (const auto& c : cases)
    {
        set (c.id, c.value);
        const auto image = render (knob (c.id, "X", c.bipolar));

        for (const auto& [degrees, expectArc] : { std::pair { -45.0f, c.leftArc }, { 45.0f, c.rightArc } })
        {
            const auto p = onArcAt (degrees);
            // The gradient position uses the pixel's centre: x 23 gives (23.5 - 6) / 98, about
            // 0.18.
            const auto expected = expectArc ? accent.getColourAtPosition ((p.x + 0.5 - 6.0) / 98.0) : track;
            EXPECT_TRUE (colourNear (image.getPixelAt (p.x, p.y), expected, 5))
                << c.id << " at " << c.value << ", probe at " << degrees << " degrees";
        }
    }
}
} // namespace
