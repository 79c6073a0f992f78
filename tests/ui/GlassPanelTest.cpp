/*
 * Renders the glass panel into a 240 x 240 image over opaque black and probes single pixels
 * against layers composited with over(). The probes check that the fill alpha is 0.055 times the
 * intensity, that a 0.07 sheen fades linearly from the top edge, that the rim is brighter top-left
 * than bottom-right, and that rounded corners leave background showing.
 */
#include "Rendering.h"
#include "ui/Style.h"

namespace
{
using uitest::colourNear;
using uitest::over;

const auto black = juce::Colours::black;
const auto white = juce::Colours::white;

juce::Image panel (juce::Rectangle<float> r, float intensity)
{
    // The corner radius is fixed at 24. The 20..220 square leaves a 20 px black margin on every
    // side.
    return uitest::render (240, 240, black, [&] (juce::Graphics& g) { ek::glassPanel (g, r, 24.0f, intensity); });
}

TEST (GlassPanel, FillBrightensWithIntensity)
{
    for (const auto k : { 1.0f, 1.35f, 1.6f, 2.0f })
    {
        const auto image = panel ({ 20.0f, 20.0f, 200.0f, 200.0f }, k);
        // (120, 150) is below the sheen and away from the rim, so only the fill shows. For
        // example, k = 2 expects white at alpha 0.11 over black.
        EXPECT_TRUE (colourNear (image.getPixelAt (120, 150), over (white.withAlpha (0.055f * k), black), 2)) << k;
    }
}

TEST (GlassPanel, SheenFadesWithinSixtyPixelsOrHalfTheHeight)
{
    const auto tall = panel ({ 20.0f, 20.0f, 200.0f, 200.0f }, 1.0f);
    const auto fill = over (white.withAlpha (0.055f), black);

    // Row 50 is sampled at its pixel centre, 30.5 px below the top edge at 20. The sheen falls
    // from 0.07 to zero over 60 px, so it sits at about 0.49 of full.
    const auto halfway = 1.0f - 30.5f / 60.0f;
    EXPECT_TRUE (colourNear (tall.getPixelAt (120, 50), over (white.withAlpha (0.07f * halfway), fill), 2));
    // Row 81 is 61 px in, just past the sheen's end.
    EXPECT_TRUE (colourNear (tall.getPixelAt (120, 81), fill, 1));

    // 40 px high: the sheen ends after 20 px.
    const auto shortPanel = panel ({ 20.0f, 20.0f, 200.0f, 40.0f }, 1.0f);
    // Row 30 lies 10 px into the 20 px sheen.
    EXPECT_GT (shortPanel.getPixelAt (120, 30).getBrightness(), fill.getBrightness() + 0.02f);
    EXPECT_TRUE (colourNear (shortPanel.getPixelAt (120, 45), fill, 1));
}

TEST (GlassPanel, RimIsBrightAtTheTopLeftAndFaintAtTheBottomRight)
{
    const auto image = panel ({ 20.0f, 20.0f, 200.0f, 200.0f }, 1.0f);
    const auto fill = over (white.withAlpha (0.055f), black);

    // Top edge midway across: a quarter of the way along the diagonal gradient, under it fill and sheen.
    const auto topRim = 0.30f + (0.14f - 0.30f) * (0.25f / 0.75f);
    // The rim alpha interpolates from 0.30 to 0.14: 0.30 − 0.16 / 3 ≈ 0.247.
    EXPECT_TRUE (colourNear (image.getPixelAt (120, 20), over (white.withAlpha (topRim), over (white.withAlpha (0.07f), fill)), 4));

    const auto bottom = image.getPixelAt (120, 219);
    EXPECT_TRUE (colourNear (bottom, over (white.withAlpha (0.14f), fill), 4));
    // The left edge must beat the right edge by more than 0.05 brightness.
    EXPECT_GT (image.getPixelAt (20, 120).getBrightness(), image.getPixelAt (219, 120).getBrightness() + 0.05f);
}

TEST (GlassPanel, CornersAreRounded)
{
    const auto image = panel ({ 20.0f, 20.0f, 200.0f, 200.0f }, 1.0f);
    // (21, 21) lies inside the square but outside the 24 px corner arc. (10, 120) lies outside the
    // panel altogether.
    EXPECT_EQ (image.getPixelAt (21, 21), black);
    EXPECT_EQ (image.getPixelAt (218, 218), black);
    EXPECT_EQ (image.getPixelAt (10, 120), black);
}
} // namespace
