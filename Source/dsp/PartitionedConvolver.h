#pragma once

#include "dsp/AlignedFloats.h"
#include "dsp/ConvolutionFilter.h"

#include <cstdint>
#include <vector>

namespace ekkora
{

class RealFft;

// Streams one channel through a ConvolutionFilter without latency, in blocks of any length.
//
// The first stage answers every call: the block in progress is transformed as far as it has come
// and multiplied by the first segment, while the older segments' share of the block was summed
// once when the previous block completed. Each later stage runs when a block of its own size
// completes and adds its share of the next block of output to a ring that the first stage drains;
// it may start as early as its own size because by then all the input it needs has arrived.
// Only the segment that meets the newest input must wait for that moment; the products of the
// others are spread over the first-stage blocks in between, so that no block carries a whole long
// response's worth of multiplications at once.
class PartitionedConvolver
{
public:
    // Any thread but the audio thread: sizes every buffer. The filter must outlive the convolver.
    explicit PartitionedConvolver (const ConvolutionFilter& filter);

    // Audio thread: no allocation, no lock. input and output may be the same array.
    void process (const float* input, float* output, int numSamples) noexcept;

    // Audio thread: forgets all past input.
    void reset() noexcept;

private:
    struct StageState
    {
        const ConvolutionFilter::Stage* filter = nullptr;
        const RealFft* fft = nullptr;
        int slots = 0;           // past input spectra kept: lags 0 … slots − 1
        int newest = 0;          // slot of lag 0
        AlignedFloats re, im;    // slots spectra of filter->stride floats each
        int steps = 1;           // first-stage blocks per block of this stage
        AlignedFloats pendingRe, pendingIm; // the older segments' share of the next output block
    };

    void processChunk (const float* input, float* output, int numSamples) noexcept;
    void completeHeadBlock() noexcept;
    void advanceStage (StageState& stage, int step) noexcept;
    void runStage (StageState& stage) noexcept;
    // The slot that becomes lag 0, the oldest spectrum's, as an offset into the stage's rows.
    std::size_t takeOldestSlot (StageState& stage) noexcept;

    std::vector<StageState> stages;
    int head = 0;                       // first stage's block size
    int headBins = 0;

    AlignedFloats window;               // the previous and the current head block, zero past the input
    int filled = 0;                     // samples of the current head block received
    AlignedFloats blockRe, blockIm;     // the current head block's spectrum
    AlignedFloats olderRe, olderIm;     // the older head segments' share of the current block
    AlignedFloats sumRe, sumIm;         // scratch spectrum
    AlignedFloats spectrum, signal;     // interleaved transform scratch, time-domain scratch

    AlignedFloats history;              // the latest input, for the later stages' transforms
    AlignedFloats ahead;                // later stages' output, indexed by time modulo its size
    std::uint64_t time = 0;             // samples processed since the last reset
};

} // namespace ekkora
