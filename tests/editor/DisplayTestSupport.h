#pragma once

#include "common/TempFolder.h"
#include "PluginProcessor.h"
#include "common/SetParameter.h"
#include "ui/Style.h"

#include <gtest/gtest.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdlib>
#include <functional>
#include <initializer_list>

namespace displaytest
{
// Processors made by these tests write their Library into a throw-away folder, removed at exit.
class ThrowAwaySupportFolder
{
public:
    ThrowAwaySupportFolder()
    {
        folder.createDirectory();
        setenv ("EKKORA_SUPPORT_DIR", folder.getFullPathName().toRawUTF8(), 1);
    }

    ~ThrowAwaySupportFolder() { folder.deleteRecursively(); }

private:
    juce::File folder = makeUniqueTempFolder ("ekkora-ui-tests");
};

// Declared before the processor in a fixture, so that the processor sees the folder.
struct SupportFolderInUse
{
    SupportFolderInUse() { static const ThrowAwaySupportFolder folder; }
};

using ::setParameter;

// Publishes room facts the way the processor does, then copies them the way the editor's poll does.
inline void publishAndCopy (EkkoraProcessor& processor, const EkkoraProcessor::View& facts,
                            EkkoraProcessor::View& editorCopy)
{
    {
        const juce::ScopedLock lock (processor.viewLock);
        processor.view = facts;
    }
    ++processor.viewVersion;

    const juce::ScopedLock lock (processor.viewLock);
    editorCopy = processor.view;
}

// Draws into an image filled with the editor's opaque background, so that every pixel is fully composited.
inline juce::Image render (int width, int height, const std::function<void (juce::Graphics&)>& draw)
{
    juce::Image image (juce::Image::ARGB, width, height, true, juce::SoftwareImageType());
    juce::Graphics g (image);
    g.fillAll (ek::night);
    draw (g);
    return image;
}

inline juce::Image render (juce::Component& component)
{
    return render (component.getWidth(), component.getHeight(),
                   [&] (juce::Graphics& g) { component.paintEntireComponent (g, true); });
}

inline void drawText (juce::Graphics& g, const juce::String& text, juce::Colour colour, const juce::Font& font,
                      juce::Rectangle<float> box, juce::Justification justification)
{
    g.setColour (colour);
    g.setFont (font);
    g.drawText (text, box, justification, true);
}

inline ::testing::AssertionResult colourNear (juce::Colour actual, juce::Colour expected, int tolerance)
{
    const auto off = [] (juce::uint8 a, juce::uint8 b) { return std::abs ((int) a - (int) b); };
    const auto worst = juce::jmax (juce::jmax (off (actual.getRed(), expected.getRed()),
                                               off (actual.getGreen(), expected.getGreen())),
                                   juce::jmax (off (actual.getBlue(), expected.getBlue()),
                                               off (actual.getAlpha(), expected.getAlpha())));
    if (worst <= tolerance)
        return ::testing::AssertionSuccess();

    return ::testing::AssertionFailure() << "got " << actual.toDisplayString (true) << ", expected "
                                         << expected.toDisplayString (true) << " within " << tolerance;
}

// What a colour looks like once laid over an opaque one.
inline juce::Colour over (juce::Colour top, juce::Colour bottom) { return bottom.overlaidWith (top); }

inline bool differs (juce::Colour a, juce::Colour b, int tolerance)
{
    return ! colourNear (a, b, tolerance);
}

// Every pixel of the regions must match within the tolerance.
inline ::testing::AssertionResult sameIn (const juce::Image& actual, const juce::Image& expected,
                                          std::initializer_list<juce::Rectangle<int>> regions, int tolerance = 2)
{
    int mismatches = 0;
    juce::String first;
    for (const auto& region : regions)
        for (int y = region.getY(); y < region.getBottom(); ++y)
            for (int x = region.getX(); x < region.getRight(); ++x)
                if (auto result = colourNear (actual.getPixelAt (x, y), expected.getPixelAt (x, y), tolerance); ! result)
                    if (mismatches++ == 0)
                        first << "first at (" << x << ", " << y << "): " << result.message();

    if (mismatches == 0)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << mismatches << " pixels differ; " << first;
}
} // namespace displaytest
