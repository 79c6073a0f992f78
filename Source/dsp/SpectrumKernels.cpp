#include "dsp/SpectrumKernels.h"

#include "dsp/FunctionClones.h"

// The multiply-accumulate is where a long response spends its time: a second copy built for AVX2
// with fused multiply-add is chosen at load time on processors that have them.

namespace ekkora
{

EKKORA_CLONES_FOR_AVX2_AND_FMA
void multiplyAccumulate (float* __restrict accRe, float* __restrict accIm, const float* __restrict xRe,
                         const float* __restrict xIm, const float* __restrict hRe, const float* __restrict hIm,
                         int bins) noexcept
{
    for (int k = 0; k < bins; ++k)
    {
        accRe[k] += xRe[k] * hRe[k] - xIm[k] * hIm[k];
        accIm[k] += xRe[k] * hIm[k] + xIm[k] * hRe[k];
    }
}

EKKORA_CLONES_FOR_AVX2_AND_FMA
void splitSpectrum (const float* __restrict interleaved, float* __restrict re, float* __restrict im, int bins) noexcept
{
    for (int k = 0; k < bins; ++k)
    {
        re[k] = interleaved[2 * k];
        im[k] = interleaved[2 * k + 1];
    }
}

EKKORA_CLONES_FOR_AVX2_AND_FMA
void joinSpectrum (const float* __restrict re, const float* __restrict im, float* __restrict interleaved, int bins) noexcept
{
    for (int k = 0; k < bins; ++k)
    {
        interleaved[2 * k] = re[k];
        interleaved[2 * k + 1] = im[k];
    }
}

} // namespace ekkora
