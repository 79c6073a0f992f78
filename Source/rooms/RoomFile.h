#pragma once

#include "EkkoraData.h"

#include <juce_core/juce_core.h>

// Reads a whole room file (RIFF/WAVE with an "ekrm" JSON chunk) into room. On failure room is left
// at its defaults and error holds a sentence for the user; on success error is not touched.
// Any thread: it keeps no state, so concurrent calls on distinct records are safe.
bool parseEkkora (const juce::MemoryBlock& bytes, EkkoraData& room, juce::String& error);
