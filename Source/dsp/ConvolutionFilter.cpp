/*
 * Turns one impulse response into frequency-domain segments for each partition stage. Each segment
 * of size samples is scaled, zero-padded to 2·size, transformed, and split into real and imaginary
 * bin arrays laid out at a fixed stride.
 */
#include "dsp/ConvolutionFilter.h"

#include "dsp/RealFft.h"
#include "dsp/SpectrumKernels.h"

#include <algorithm>

namespace ekkora
{

ConvolutionFilter::ConvolutionFilter (const float* response, int length, int headSize, int largestSize)
{
    length = std::max (0, length);

    for (const auto& shape : planPartitions (length, headSize, largestSize))
    {
        Stage stage;
        stage.shape = shape;
        // size + 1 bins rounded up to a multiple of 16 floats; size 64 gives 65 bins and a stride
        // of 80.
        stage.stride = (shape.size + 1 + 15) / 16 * 16;
        stage.re = AlignedFloats ((size_t) stage.stride * (size_t) shape.count);
        stage.im = AlignedFloats ((size_t) stage.stride * (size_t) shape.count);

        const auto& fft = RealFft::ofSize (2 * shape.size);
        AlignedFloats segment ((size_t) (2 * shape.size));
        AlignedFloats spectrum ((size_t) (2 * shape.size + 2));
        // Folds the 1 / (2·size) normalisation of the inverse transform into the stored spectra.
        const float scale = 1.0f / (2.0f * (float) shape.size);

        for (int j = 0; j < shape.count; ++j)
        {
            const int start = (shape.first + j) * shape.size;
            // The last segments may run past the response's end; their missing samples, and the
            // upper half of every segment, stay zero.
            const int available = std::clamp (length - start, 0, shape.size);
            segment.clear();

            for (int i = 0; i < available; ++i)
                segment[(size_t) i] = response[start + i] * scale;

            fft.forward (segment.data(), spectrum.data());
            splitSpectrum (spectrum.data(), stage.re.data() + (size_t) j * (size_t) stage.stride,
                           stage.im.data() + (size_t) j * (size_t) stage.stride, shape.size + 1);
        }

        stages.push_back (std::move (stage));
    }
}

} // namespace ekkora
