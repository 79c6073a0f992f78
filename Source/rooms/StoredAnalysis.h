#pragma once

#include "EkkoraData.h"

#include "dsp/RoomAnalysis.h"

#include <juce_core/juce_core.h>

// What a room file says of its own analysis, in the analysis's terms, to be set beside a fresh one:
// rt60_mid, taps and tone as parseEkkora reads them (room), the bands as the metadata lists them,
// and the mid-band INR from those bands. Numbers missing or not numbers read as 0. Any thread.
ekkora::RoomAnalysis storedAnalysis (const EkkoraData& room, const juce::var& metadata);
