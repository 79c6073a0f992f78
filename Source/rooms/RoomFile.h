#pragma once

#include "EkkoraData.h"

#include <juce_core/juce_core.h>

// Reads a whole room file (RIFF/WAVE with an "ekrm" JSON chunk) into room. On failure room is left
// at its defaults and error holds a sentence for the user; on success error is not touched.
// Any thread: it keeps no state, so concurrent calls on distinct records are safe.
bool parseEkkora (const juce::MemoryBlock& bytes, EkkoraData& room, juce::String& error);

// The JSON object of the file's last complete "ekrm" chunk, as parseEkkora finds it, or a void var
// when there is none. Any thread.
juce::var roomMetadataObject (const juce::MemoryBlock& bytes);
