/*
 * Renders EkkoraLookAndFeel button backgrounds and captions onto black images with uitest::render
 * and compares chosen pixels against colours derived from the ek style constants. drawButton and
 * brightestCaptionPixel build a fresh look and button for each drawing. accentAt works out the
 * accent gradient colour that a toggled-on pill should show at a given column.
 */
#include "Rendering.h"
#include "ui/EkkoraLookAndFeel.h"
#include "ui/Style.h"

namespace
{
using uitest::colourNear;
using uitest::over;

const auto black = juce::Colours::black;
const auto white = juce::Colours::white;

// The mouse state is passed to drawButtonBackground as separate over and down flags.
enum class Mouse { none, over, down };

// A 200 x 40 button drawn into a taller image, so the glow below the pill can be seen.
juce::Image drawButton (bool toggledOn, Mouse mouse, int buttonHeight = 40)
{
    EkkoraLookAndFeel lnf;
    juce::TextButton button ("Reverb");
    button.setSize (200, buttonHeight);
    button.setToggleState (toggledOn, juce::dontSendNotification);

    return uitest::render (200, buttonHeight + 8, black, [&] (juce::Graphics& g)
    {
        lnf.drawButtonBackground (g, button, juce::Colours::red, mouse == Mouse::over, mouse == Mouse::down);
    });
}

// The pill spans x 1.5 .. 198.5; the accent gradient runs across it.
juce::Colour accentAt (float x)
{
    // Maps a pixel centre into the 197 px pill: at x = 100, t = (100.5 - 1.5) / 197 ≈ 0.503, just
    // past magenta towards orange. The first half of the pill blends violet to magenta and the
    // second half magenta to orange.
    const auto t = (x + 0.5f - 1.5f) / 197.0f;
    return t < 0.5f ? ek::violet.interpolatedWith (ek::magenta, t * 2.0f)
                    : ek::magenta.interpolatedWith (ek::orange, t * 2.0f - 1.0f);
}

TEST (ButtonDrawing, PlainButtonIsGlassThatBrightensUnderTheMouse)
{
    struct Case { Mouse mouse; float intensity; };
    // The glass fill is white at alpha 0.055, scaled by 1.35 under the mouse and by 1.6 while
    // pressed.
    for (const auto c : { Case { Mouse::none, 1.0f }, Case { Mouse::over, 1.35f }, Case { Mouse::down, 1.6f } })
    {
        const auto image = drawButton (false, c.mouse);
        EXPECT_TRUE (colourNear (image.getPixelAt (100, 30), over (white.withAlpha (0.055f * c.intensity), black), 2))
            << c.intensity;
        // Row 42 lies below the 40 px button, where only a toggled-on button may glow.
        EXPECT_EQ (image.getPixelAt (100, 42), black) << "no glow under a plain button";
    }
}

TEST (ButtonDrawing, ToggledOnButtonIsAnAccentPillWithAGlowBelow)
{
    const auto image = drawButton (true, Mouse::none);

    for (const auto x : { 10, 100, 190 })
        EXPECT_TRUE (colourNear (image.getPixelAt (x, 30), accentAt ((float) x), 3)) << x;

    // Row 41, just below the pill, carries magenta at alpha 0x40, and row 44 is already clear.
    EXPECT_TRUE (colourNear (image.getPixelAt (100, 41), over (ek::magenta.withAlpha ((juce::uint8) 0x40), black), 2));
    EXPECT_EQ (image.getPixelAt (100, 44), black);
}

TEST (ButtonDrawing, ToggledOnSheenIsStrongestWhenHoveredAndWeakestWhenPressed)
{
    // Row 5 lies 4 px into the 18.5 px sheen.
    const auto remaining = 1.0f - 4.0f / 18.5f;

    struct Case { Mouse mouse; juce::uint8 alpha; };
    for (const auto c : { Case { Mouse::none, 0x42 }, Case { Mouse::over, 0x57 }, Case { Mouse::down, 0x1A } })
    {
        // The sheen's alpha fades linearly with depth; for example, 0x42 is 66/255 ≈ 0.259, scaled
        // by about 0.784 to give about 0.203 at row 5.
        const auto expected = over (white.withAlpha ((float) c.alpha / 255.0f * remaining), accentAt (100.0f));
        EXPECT_TRUE (colourNear (drawButton (true, c.mouse).getPixelAt (100, 5), expected, 3)) << (int) c.alpha;
    }
}

TEST (ButtonDrawing, ButtonsThreePixelsHighOrLessDrawNothing)
{
    // Heights 0 through 3 must leave every pixel black, whether or not the button is toggled on.
    for (const auto height : { 0, 1, 2, 3 })
        for (const auto toggledOn : { false, true })
        {
            const auto image = drawButton (toggledOn, Mouse::none, height);
            for (int y = 0; y < image.getHeight(); ++y)
                for (int x = 0; x < image.getWidth(); ++x)
                    ASSERT_EQ (image.getPixelAt (x, y), black) << height << " " << toggledOn << " at " << x << "," << y;
        }

    int lit = 0;
    // At 4 px a toggled-on button is drawn, and its middle row must light most of the 200 columns.
    const auto fourHigh = drawButton (true, Mouse::none, 4);
    for (int x = 0; x < fourHigh.getWidth(); ++x)
        lit += fourHigh.getPixelAt (x, 2) != black ? 1 : 0;
    EXPECT_GT (lit, 150);
}

// The brightest pixel of the caption is where a stroke covers it fully: the text colour itself.
juce::Colour brightestCaptionPixel (bool toggledOn)
{
    EkkoraLookAndFeel lnf;
    juce::TextButton button ("HHHH");
    button.setSize (120, 34);
    button.setToggleState (toggledOn, juce::dontSendNotification);

    // Only the caption is drawn, with no background, so the brightest pixel is the text colour.
    const auto image = uitest::render (120, 34, black, [&] (juce::Graphics& g) { lnf.drawButtonText (g, button, false, false); });

    auto best = black;
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            if (image.getPixelAt (x, y).getBrightness() > best.getBrightness())
                best = image.getPixelAt (x, y);
    return best;
}

TEST (ButtonDrawing, CaptionIsWhiteOnTheAccentPillAndForegroundOnGlass)
{
    EXPECT_TRUE (colourNear (brightestCaptionPixel (true), white, 1));
    EXPECT_TRUE (colourNear (brightestCaptionPixel (false), ek::fg, 1));
}

TEST (ButtonDrawing, LookAndFeelClearsListsAndThinsScrollbars)
{
    EkkoraLookAndFeel lnf;
    // Lists get a transparent background and scroll bars use the edge colour for the thumb.
    EXPECT_EQ (lnf.findColour (juce::ListBox::backgroundColourId), juce::Colours::transparentBlack);
    EXPECT_EQ (lnf.findColour (juce::ScrollBar::thumbColourId), ek::edge);
}
} // namespace
