/*
 * Checks the style constants: every palette colour against an exact ARGB value, the separator
 * string's length and characters, and the accent gradient's endpoints, its colours at 0, 0.5 and
 * 1, and its alpha scaling.
 */
#include "ui/Style.h"

#include <gtest/gtest.h>

namespace
{
TEST (Palette, HoldsTheTwelveNamedColours)
{
    // Each case carries its name, so a failing expectation reports which colour differs.
    struct Case { const char* name; juce::Colour colour; juce::uint32 argb; };
    const Case cases[] = {
        { "night", ek::night, 0xFF07060D }, { "ink", ek::ink, 0xFF0E0B18 },       { "fg", ek::fg, 0xFFF5F3FA },
        { "dim", ek::dim, 0xFFA9A3BD },     { "edge", ek::edge, 0x26FFFFFF },     { "accent", ek::accent, 0xFFB49CFF },
        { "violet", ek::violet, 0xFF7C5CFF }, { "magenta", ek::magenta, 0xFFE041D0 }, { "orange", ek::orange, 0xFFFFA84A },
        { "gold", ek::gold, 0xFFF7C95C },   { "good", ek::good, 0xFF5EE6A8 },     { "warn", ek::warn, 0xFFFF7A90 },
    };

    for (const auto& c : cases)
        EXPECT_EQ (c.colour.getARGB(), c.argb) << c.name;
}

TEST (Palette, SeparatorIsAMiddleDotBetweenDoubleSpaces)
{
    EXPECT_EQ (ek::dot.length(), 5);
    // Two spaces, the code point U+00B7, then two more spaces, giving the length of 5 checked
    // above.
    EXPECT_EQ (ek::dot, juce::String ("  ") + juce::String::charToString ((juce::juce_wchar) 0x00B7) + "  ");
}

TEST (Palette, AccentGradientRunsVioletMagentaOrangeWithScaledAlpha)
{
    const auto full = ek::accentGradient ({ 0.0f, 5.0f }, { 100.0f, 5.0f });
    EXPECT_EQ (full.point1, juce::Point<float> (0.0f, 5.0f));
    EXPECT_EQ (full.point2, juce::Point<float> (100.0f, 5.0f));
    // With no alpha argument the stops keep the palette colours exactly, compared as whole ARGB
    // words.
    EXPECT_EQ (full.getColourAtPosition (0.0).getARGB(), ek::violet.getARGB());
    EXPECT_EQ (full.getColourAtPosition (0.5).getARGB(), ek::magenta.getARGB());
    EXPECT_EQ (full.getColourAtPosition (1.0).getARGB(), ek::orange.getARGB());

    // A default-constructed first point is the origin. The optional third argument multiplies the
    // alpha of each stop, so all three positions must come out equal.
    const auto faint = ek::accentGradient ({}, { 1.0f, 0.0f }, 0.18f);
    for (const auto position : { 0.0, 0.5, 1.0 })
        EXPECT_EQ (faint.getColourAtPosition (position).getAlpha(), 46) << position;  // round (255 * 0.18)
}
} // namespace
