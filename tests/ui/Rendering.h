#pragma once

#include <gtest/gtest.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace uitest
{
// Draws into a fresh image filled with an opaque background, so that every probe reads a fully
// composited colour.
inline juce::Image render (int width, int height, juce::Colour background,
                           const std::function<void (juce::Graphics&)>& draw)
{
    juce::Image image (juce::Image::ARGB, width, height, true, juce::SoftwareImageType());
    juce::Graphics g (image);
    g.fillAll (background);
    draw (g);
    return image;
}

inline ::testing::AssertionResult colourNear (juce::Colour actual, juce::Colour expected, int tolerance)
{
    const auto off = [] (juce::uint8 a, juce::uint8 b) { return std::abs ((int) a - (int) b); };
    const auto worst = juce::jmax (off (actual.getRed(), expected.getRed()), off (actual.getGreen(), expected.getGreen()),
                                   off (actual.getBlue(), expected.getBlue()), off (actual.getAlpha(), expected.getAlpha()));
    if (worst <= tolerance)
        return ::testing::AssertionSuccess();

    return ::testing::AssertionFailure() << "got " << actual.toDisplayString (true) << ", expected "
                                         << expected.toDisplayString (true) << " within " << tolerance;
}

// What a colour looks like once laid over an opaque one.
inline juce::Colour over (juce::Colour top, juce::Colour bottom) { return bottom.overlaidWith (top); }
} // namespace uitest
