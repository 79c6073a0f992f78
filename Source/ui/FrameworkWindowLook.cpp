#include "FrameworkWindowLook.h"

#include "Style.h"
#include "Typefaces.h"

const juce::Colour FrameworkWindowLook::buttonBase { 0xFF1A1528 };

namespace
{
// The framework's components take their colours from this scheme: dialogs on the window's ink, menus
// and fields a shade lighter, selections in the accent's violet, a shade deeper where white text is set
// on it.
juce::LookAndFeel_V4::ColourScheme houseScheme()
{
    return { ek::ink,                                   // windowBackground
             FrameworkWindowLook::buttonBase,           // widgetBackground
             juce::Colour (0xFF141022),                 // menuBackground
             juce::Colours::white.withAlpha (0.2f),     // outline
             ek::fg,                                    // defaultText
             ek::violet,                                // defaultFill
             juce::Colours::white,                      // highlightedText
             juce::Colour (0xFF6A4AE8),                 // highlightedFill
             ek::fg };                                  // menuText
}
} // namespace

FrameworkWindowLook::FrameworkWindowLook()
{
    setColourScheme (houseScheme());
    // The scheme resets these two; the house keeps its own.
    setColour (juce::ListBox::backgroundColourId, juce::Colours::transparentBlack);
    setColour (juce::ScrollBar::thumbColourId, ek::edge);
}

void FrameworkWindowLook::drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour& colour,
                                                bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown)
{
    const auto r = button.getLocalBounds().toFloat().reduced (1.5f);
    g.setColour (buttonBase);
    g.fillRoundedRectangle (r, r.getHeight() / 2.0f);
    EkkoraLookAndFeel::drawButtonBackground (g, button, colour, shouldDrawButtonAsHighlighted, shouldDrawButtonAsDown);
}

// The framework's buttons are often smaller than the house's (the title bar's Options is 18 px high).
void FrameworkWindowLook::drawButtonText (juce::Graphics& g, juce::TextButton& button, bool, bool)
{
    g.setFont (ek::text (juce::jmin (14.0f, (float) button.getHeight() * 0.6f), true));
    g.setColour (button.getToggleState() ? juce::Colours::white : ek::fg);
    g.drawText (button.getButtonText(), button.getLocalBounds().reduced (4, 0), juce::Justification::centred, true);
}

// Text the framework sets in its default face comes out in the house's.
juce::Typeface::Ptr FrameworkWindowLook::getTypefaceForFont (const juce::Font& font)
{
    if (font.getTypefaceName() == juce::Font::getDefaultSansSerifFontName())
        return ek::styledFont (font.isBold() ? "Demi Bold" : "Medium", font.getHeight()).getTypefacePtr();

    return EkkoraLookAndFeel::getTypefaceForFont (font);
}
