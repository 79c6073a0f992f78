#pragma once

#include "EkkoraLookAndFeel.h"

// The application's look for the framework's own windows, which the application shows but does not
// draw: the window's title bar and Options menu, the audio settings dialog, alert windows and the
// framework's file chooser. Their lists, boxes, menus and labels take the house palette and type; their
// buttons are the house pills on a dark base, because some sit on backgrounds the house never paints
// (the wrapper's light notice bar). The editor and its panels keep EkkoraLookAndFeel itself.
// Message thread only.
class FrameworkWindowLook : public EkkoraLookAndFeel
{
public:
    FrameworkWindowLook();

    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour& backgroundColour,
                               bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;
    void drawButtonText (juce::Graphics&, juce::TextButton&,
                         bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;
    juce::Typeface::Ptr getTypefaceForFont (const juce::Font&) override;

    // The base that the pills of the framework's windows stand on.
    static const juce::Colour buttonBase;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FrameworkWindowLook)
};
