#pragma once

namespace ekkora
{

// The inner loops of partitioned convolution, on spectra kept as separate real and imaginary rows
// so that every operation is a straight run over contiguous floats. Any thread, the audio thread
// included: no allocation, no lock.

// acc += x · h, bin by bin, over bins complex values.
void multiplyAccumulate (float* accRe, float* accIm, const float* xRe, const float* xIm, const float* hRe,
                         const float* hIm, int bins) noexcept;

// Interleaved (re, im) pairs to two rows, and back.
void splitSpectrum (const float* interleaved, float* re, float* im, int bins) noexcept;
void joinSpectrum (const float* re, const float* im, float* interleaved, int bins) noexcept;

} // namespace ekkora
