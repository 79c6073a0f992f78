#pragma once

#include <cstddef>
#include <vector>

// Index of the sample with the largest magnitude, the first one on ties; 0 for an empty x.
// Any thread.
std::size_t peakIndex (const std::vector<double>& x);

// A second channel for a mono response: identical to x up to 20 ms after its peak, then fading over
// 5 ms into x passed through four all-pass sections, so the direct sound stays centred while the
// tail spreads. The result has the length of x. Any thread but the audio thread.
std::vector<double> decorrelate (const std::vector<double>& x, double rate);
