/*
 * Checks the ek font helpers. text keeps the size it is asked for and display shrinks it. When the
 * platform lacks the preferred typeface, both helpers fall back to embedded faces looked up by
 * style name. Tests that need the fallback skip on platforms that have the preferred face. The
 * glyph-drawing test runs either way.
 */
#include "ui/Style.h"
#include "ui/Typefaces.h"
#include "ui/JuceCompat.h"

#include <gtest/gtest.h>

namespace
{
// The embedded faces are in use only when the platform cannot supply the preferred typeface.
bool usesEmbeddedFaces() { return ! ek::platformHasTypeface (ek::preferredTypeface); }

TEST (Fonts, TextKeepsItsSizeAndDisplayShrinksLargeType)
{
    struct Case { float size, expectedHeight; };
    // In these cases, sizes 10 and 20 shrink by 0.9 and sizes 21, 26 and 34 by 0.8; for example,
    // 34 × 0.8 = 27.2.
    for (const auto c : { Case { 20.0f, 18.0f }, Case { 21.0f, 16.8f }, Case { 26.0f, 20.8f }, Case { 34.0f, 27.2f },
                          Case { 10.0f, 9.0f } })
        EXPECT_NEAR (ek::display (c.size).getHeight(), c.expectedHeight, 1.0e-4f) << "display " << c.size;

    for (const auto size : { 10.5f, 14.0f, 20.0f })
    {
        EXPECT_FLOAT_EQ (ek::text (size, false).getHeight(), size);
        EXPECT_FLOAT_EQ (ek::text (size, true).getHeight(), size);
    }
}

TEST (Fonts, MissingPreferredTypefaceFallsBackToTheEmbeddedFaces)
{
    if (! usesEmbeddedFaces())
        GTEST_SKIP() << "this platform has " << ek::preferredTypeface;

    struct Case { juce::Font font; const char* style; };
    for (const auto& c : { Case { ek::text (14.0f, false), "Medium" }, Case { ek::text (14.0f, true), "Demi Bold" },
                           Case { ek::display (30.0f), "Bold" } })
    {
        // The expected typeface is the one returned for the style name, and the font must hold
        // that exact pointer, not merely the same name.
        const auto expected = ek::fallbackTypeface (c.style);
        ASSERT_NE (expected, nullptr) << c.style;
        EXPECT_EQ (expected->getName(), "Inter");
        EXPECT_EQ (c.font.getTypefacePtr(), expected) << c.style;
        EXPECT_EQ (c.font.getTypefaceName(), "Inter");
    }
}

TEST (Fonts, KerningAndHeightChangesKeepTheEmbeddedFace)
{
    if (! usesEmbeddedFaces())
        GTEST_SKIP() << "this platform has " << ek::preferredTypeface;

    // Captions are spaced out with extra kerning; that must not send the font back to a name lookup.
    const auto face = ek::fallbackTypeface ("Demi Bold");
    // Adding kerning or changing the height must keep the same typeface object instead of looking
    // the face up again by name.
    EXPECT_EQ (ek::text (11.0f, true).withExtraKerningFactor (0.16f).getTypefacePtr(), face);
    EXPECT_EQ (ek::text (11.0f, true).withHeight (30.0f).getTypefacePtr(), face);
}

TEST (Fonts, EmbeddedFacesKeepTheirWeights)
{
    if (! usesEmbeddedFaces())
        GTEST_SKIP() << "this platform has " << ek::preferredTypeface;

    // A lost bold shows as identical widths: the fallback faces must stay distinct.
    const juce::String sample ("Wine Bar 350 ms");
    const auto medium = compat::stringWidth (ek::text (20.0f, false), sample);
    const auto demiBold = compat::stringWidth (ek::text (20.0f, true), sample);
    // display(25) comes out 20 px high (25 × 0.8), so all three widths are measured at the same
    // height and differ only by weight.
    const auto bold = compat::stringWidth (ek::display (25.0f), sample);  // also 20 px high

    EXPECT_GT (medium, 50.0f);
    EXPECT_GT (demiBold, medium * 1.01f);
    EXPECT_GT (bold, demiBold * 1.01f);
    // No embedded face exists for Italic, so the lookup returns null.
    EXPECT_EQ (ek::fallbackTypeface ("Italic"), nullptr);
}

TEST (Fonts, EmbeddedFacesDrawGlyphs)
{
    juce::Image image (juce::Image::ARGB, 120, 40, true, juce::SoftwareImageType());
    {
        juce::Graphics g (image);
        g.setColour (juce::Colours::white);
        g.setFont (ek::text (24.0f, true));
        g.drawText ("Ekkora", image.getBounds(), juce::Justification::centred);
    }

    // Counts pixels above half alpha; more than 200 shows that real glyphs were drawn, not an
    // empty image.
    int inked = 0;
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            inked += image.getPixelAt (x, y).getAlpha() > 128 ? 1 : 0;

    EXPECT_GT (inked, 200);
}
} // namespace
