#pragma once

#include <juce_core/juce_core.h>

// length characters drawn from alphabet by the system's random source, for codes, secrets and
// tokens that nobody should guess. Any thread.
juce::String randomText (const juce::String& alphabet, int length);
