#pragma once

#include <complex>
#include <cstddef>
#include <vector>

namespace ekkora
{

// Any thread.
std::size_t nextPow2 (std::size_t n);

// In place; the forward transform is unscaled, the inverse scales by 1/n. Sizes 0 and 1 are left
// alone; any other size that is not a power of two throws std::invalid_argument.
// Any thread but the audio thread: the first transform of a size or direction allocates.
void fft (std::vector<std::complex<double>>& data, bool inverse);

// The n-bin spectrum of x, zero-padded or cut to n samples; n must be a power of two (or 0 or 1).
// Any thread but the audio thread.
std::vector<std::complex<double>> rfft (const std::vector<double>& x, std::size_t n);

} // namespace ekkora
