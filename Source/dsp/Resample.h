#pragma once

#include <vector>

namespace ekkora
{

// Reads x at positions 0, step, 2·step, … (step = source rate / target rate) through a
// Hann-windowed sinc that also low-passes to the new Nyquist frequency when step > 1.
// A step that is not positive and finite, or an empty x, gives an empty result.
// Any thread but the audio thread.
std::vector<double> resample (const std::vector<double>& x, double step);

} // namespace ekkora
