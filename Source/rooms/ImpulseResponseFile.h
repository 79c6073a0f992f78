#pragma once

#include "DecodedAudio.h"

#include <juce_core/juce_core.h>

// An impulse response that a room can be made of lasts no longer than this: the longest halls decay
// in well under 30 s, and the builds resample the whole response whenever a room loads.
constexpr double longestImpulseResponseSeconds = 60.0;

// True for the names an impulse response file may have: ".wav", ".aif" or ".aiff", in any case.
// Any thread.
bool hasImpulseResponseExtension (const juce::File& file);

// Reads a WAVE or AIFF impulse response (told apart by content, not by name) through the guarded
// readers: mono or stereo, or the first two channels of more; 16-, 24- or 32-bit integer or 32-bit
// floating-point samples; 8000 … 768000 Hz; at most longestImpulseResponseSeconds; not silent. On
// failure error holds one sentence naming the file, and response is not touched. Any thread.
bool readImpulseResponse (const juce::File& file, DecodedAudio& response, juce::String& error);
