#pragma once

#include <juce_graphics/juce_graphics.h>

namespace ek
{
// The typeface the window is designed for; its styles are "Medium", "Demi Bold" and "Bold".
inline const juce::String preferredTypeface { "Avenir Next" };

// Whether the platform can supply the named family itself.
bool platformHasTypeface (const juce::String& family);

// The embedded face that stands in for one style of the preferred typeface, so the window looks the
// same wherever that typeface is missing. Null for an unknown style.
juce::Typeface::Ptr fallbackTypeface (const juce::String& style);

// A font of the preferred typeface in the given style: the platform's face when it has one, else
// the embedded stand-in.
juce::Font styledFont (const juce::String& style, float height);
} // namespace ek
