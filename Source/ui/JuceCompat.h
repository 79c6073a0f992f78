#pragma once

#include <juce_graphics/juce_graphics.h>

// The code is written against JUCE 8 and built with the JUCE 7 that the platform ships. The few
// places where the two disagree go through here, so that moving to JUCE 8 only touches this file.
namespace compat
{
// JUCE 8 describes a font with juce::FontOptions; JUCE 7 has no such type.
inline juce::Font makeFont (const juce::String& typefaceName, const juce::String& style, float height)
{
#if JUCE_MAJOR_VERSION >= 8
    return juce::Font (juce::FontOptions (typefaceName, style, height));
#else
    return juce::Font (typefaceName, style, height);
#endif
}

// A font bound to one loaded typeface. Changing its style afterwards (setBold and the like) looks the
// face up by name again and loses the binding.
inline juce::Font makeFont (const juce::Typeface::Ptr& typeface, float height)
{
#if JUCE_MAJOR_VERSION >= 8
    return juce::Font (juce::FontOptions (typeface).withHeight (height));
#else
    return juce::Font (typeface).withHeight (height);
#endif
}

// JUCE 8 measures text through GlyphArrangement and deprecates the Font member.
inline float stringWidth (const juce::Font& font, const juce::String& text)
{
#if JUCE_MAJOR_VERSION >= 8
    return juce::GlyphArrangement::getStringWidth (font, text);
#else
    return font.getStringWidthFloat (text);
#endif
}
} // namespace compat
