#pragma once

#include <cstddef>
#include <vector>

namespace ekkora
{
// A second channel for a mono response: identical to x up to 20 ms after its peak, then fading over
// 5 ms into x passed through four all-pass sections, so the direct sound stays centred while the
// tail spreads. The result has the length of x. Any thread but the audio thread.
std::vector<double> decorrelate (const std::vector<double>& x, double rate);
} // namespace ekkora
