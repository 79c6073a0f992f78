#pragma once

#include <juce_core/juce_core.h>

// Text made safe to stand inside HTML, in element content and in quoted attributes. Any thread.
juce::String escapedForHtml (const juce::String& text);

// A whole page around the given body, plain enough for a phone's browser without scripts. Any thread.
juce::String htmlPage (const juce::String& title, const juce::String& body);
