#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The one look shared by the editor and its panels: dark frosted glass lit by an accent gradient
// that runs violet -> magenta -> orange. Message thread only.
namespace ek
{
inline const juce::Colour night   { 0xFF07060D };
inline const juce::Colour ink     { 0xFF0E0B18 };
inline const juce::Colour fg      { 0xFFF5F3FA };
inline const juce::Colour dim     { 0xFFA9A3BD };
inline const juce::Colour edge    { 0x26FFFFFF };
inline const juce::Colour accent  { 0xFFB49CFF };
inline const juce::Colour violet  { 0xFF7C5CFF };
inline const juce::Colour magenta { 0xFFE041D0 };
inline const juce::Colour orange  { 0xFFFFA84A };
inline const juce::Colour gold    { 0xFFF7C95C };
inline const juce::Colour good    { 0xFF5EE6A8 };
inline const juce::Colour warn    { 0xFFFF7A90 };

// Joins the parts of one-line summaries (footer, library rows).
inline const juce::String dot { juce::CharPointer_UTF8 ("  \xc2\xb7  ") };

// The accent gradient between two points; alphaFactor scales the alpha of all three stops.
juce::ColourGradient accentGradient (juce::Point<float> from, juce::Point<float> to, float alphaFactor = 1.0f);

// Body text: "Demi Bold" when bold, else "Medium".
juce::Font text (float size, bool bold);

// Headline type, "Bold", set a little smaller than asked because the face runs large.
juce::Font display (float size);

// Every panel, card and unselected button: a translucent fill, a top sheen and a bright rim.
// intensity 1 is the normal panel; larger values brighten all three.
void glassPanel (juce::Graphics& g, juce::Rectangle<float> r, float radius, float intensity);

// The mark of keyboard focus: a soft accent glow with a crisp accent line on the outline of r, whose
// corners are rounded by cornerSize (half the height for a pill, half the width of a square for a circle).
void focusRing (juce::Graphics& g, juce::Rectangle<float> r, float cornerSize);

// Decoded once, on first use; invalid when the embedded bytes cannot be decoded.
const juce::Image& backdrop();
const juce::Image& wordmark();

// A smaller copy for drawing at a fraction of the image's size: halved step by step, so that fine
// detail averages out instead of breaking into jagged steps as a single large reduction does.
juce::Image downscaled (const juce::Image& image, int width, int height);
} // namespace ek
