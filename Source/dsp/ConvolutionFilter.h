#pragma once

#include "dsp/AlignedFloats.h"
#include "dsp/PartitionLayout.h"

#include <vector>

namespace ekkora
{

// One channel's impulse response, cut into the stages of planPartitions and held as the spectra of
// its segments, ready for PartitionedConvolver. Immutable once built, so any number of convolvers
// on any threads may share it.
class ConvolutionFilter
{
public:
    struct Stage
    {
        PartitionStage shape;
        int stride = 0;        // floats from one segment's spectrum to the next, a multiple of 16
        AlignedFloats re, im;  // count segments of size + 1 bins, scaled by 1 / (2 · size)
    };

    // Any thread but the audio thread. headSize and largestSize as for planPartitions; a length of
    // 0 gives a filter that outputs silence.
    ConvolutionFilter (const float* response, int length, int headSize, int largestSize = 16384);

    const std::vector<Stage>& layout() const noexcept { return stages; }

private:
    std::vector<Stage> stages;
};

} // namespace ekkora
