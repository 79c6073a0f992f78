#include "ArtGen.h"

juce::Image renderStyleSample() { return juce::Image (juce::Image::ARGB, 960, 600, true); }
