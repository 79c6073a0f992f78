#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The tall backdrop behind the editor: light ribbons sweeping up from the lower right corner.
juce::Image renderBackdrop();

// The logotype on a transparent background.
juce::Image renderWordmark();

// Linear light to 8-bit sRGB with a sub-step dither, so slow dark gradients show no bands.
juce::uint8 toSrgbByte (float linear, float dither);
