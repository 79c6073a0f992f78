#pragma once

#include "ShelfFilter.h"

// The tone control: a low shelf at 300 Hz and a high shelf at 3 kHz tilted against each other,
// ±6 dB at the ends of the -100 … 100 range. A positive tone lowers the lows and raises the highs.

// Audio thread (no allocation). Sets both sections for `tone` at `sampleRate`, keeping their state.
void designToneTilt (ShelfFilter& lowShelf, ShelfFilter& highShelf, float tone, double sampleRate) noexcept;

// Audio thread. Runs the first numChannels (at most 2) channels through the low then the high shelf.
void applyToneTilt (ShelfFilter& lowShelf, ShelfFilter& highShelf, float* const* channels, int numChannels,
                    int numSamples) noexcept;
