#pragma once

#include <cstddef>
#include <vector>

namespace ekkora
{

// The n-sample minimum-phase impulse response whose spectrum has the given linear magnitudes at
// bins 0 … n/2 (0 Hz to Nyquist); magnitudes below 1e-9 (-180 dB) count as 1e-9, and bins the
// vector does not reach count as zero. n must be a power of two; other sizes of 2 or more throw
// std::invalid_argument. Any thread but the audio thread.
std::vector<double> minimumPhase (const std::vector<double>& magnitude, std::size_t n);

} // namespace ekkora
