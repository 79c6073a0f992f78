/*
 * Convolves one channel with no latency by splitting the filter into stages that each use
 * transforms of twice their segment size. process cuts every call into chunks that end on a
 * head-block boundary. processChunk transforms the head block received so far, adds the older head
 * segments' share, and mixes in what later stages left in the ahead ring. When a head block
 * completes, completeHeadBlock stores its spectrum, sums the older head segments' share for the
 * next block, and shifts the window. It then gives each later stage one slice of its spread
 * multiplications and runs any stage whose block has just filled. All methods share time, filled,
 * history, ahead and the spectrum and signal scratch buffers.
 */
#include "dsp/PartitionedConvolver.h"

#include "dsp/RealFft.h"
#include "dsp/SpectrumKernels.h"

#include <algorithm>
#include <cstring>

namespace ekkora
{

PartitionedConvolver::PartitionedConvolver (const ConvolutionFilter& filter)
{
    const auto& layout = filter.layout();
    head = layout.front().shape.size;
    // A transform of 2 · head real samples yields head + 1 complex bins.
    headBins = head + 1;
    const int largest = layout.back().shape.size;
    const auto stride = (size_t) layout.front().stride;

    for (const auto& stageFilter : layout)
    {
        StageState stage;
        stage.filter = &stageFilter;
        stage.fft = &RealFft::ofSize (2 * stageFilter.shape.size);
        // The first stage keeps the spectra the older head segments need; a later stage keeps one per
        // lag from 0 (its first segment j needs the input spectrum of lag j − 1).
        stage.slots = stages.empty() ? stageFilter.shape.count - 1 : stageFilter.shape.first + stageFilter.shape.count - 1;
        // With a single first-stage segment slots is 0, so these rows stay empty and
        // completeHeadBlock skips the older-segment sum.
        stage.re = AlignedFloats ((size_t) std::max (stage.slots, 0) * (size_t) stageFilter.stride);
        stage.im = AlignedFloats ((size_t) std::max (stage.slots, 0) * (size_t) stageFilter.stride);
        // For example, a stage of 1024 with a head of 128 runs once every 8 head blocks.
        stage.steps = stageFilter.shape.size / layout.front().shape.size;

        if (! stages.empty())
        {
            stage.pendingRe = AlignedFloats ((size_t) stageFilter.stride);
            stage.pendingIm = AlignedFloats ((size_t) stageFilter.stride);
        }

        stages.push_back (std::move (stage));
    }

    window = AlignedFloats ((size_t) (2 * head));
    blockRe = AlignedFloats (stride);
    blockIm = AlignedFloats (stride);
    olderRe = AlignedFloats (stride);
    olderIm = AlignedFloats (stride);
    sumRe = AlignedFloats (stride);
    sumIm = AlignedFloats (stride);
    // Large enough for the largest + 1 interleaved pairs of the largest transform.
    spectrum = AlignedFloats ((size_t) (2 * largest + 16));
    signal = AlignedFloats ((size_t) (2 * largest));

    // Only later stages read history or write ahead. Both sizes are powers of two, so time & (size
    // − 1) indexes each ring.
    if (layout.size() > 1)
    {
        history = AlignedFloats ((size_t) (2 * largest));
        ahead = AlignedFloats ((size_t) largest);
    }
}

void PartitionedConvolver::reset() noexcept
{
    for (auto& stage : stages)
    {
        stage.re.clear();
        stage.im.clear();
        stage.pendingRe.clear();
        stage.pendingIm.clear();
        stage.newest = 0;
    }

    window.clear();
    olderRe.clear();
    olderIm.clear();
    history.clear();
    ahead.clear();
    filled = 0;
    time = 0;
}

void PartitionedConvolver::process (const float* input, float* output, int numSamples) noexcept
{
    while (numSamples > 0)
    {
        // A chunk never crosses a head boundary, so completeHeadBlock fires on the exact sample.
        // With head 64, filled 50 and 100 samples, the chunks are 14, 64 and 22.
        const int chunk = std::min (numSamples, head - filled);
        processChunk (input, output, chunk);
        input += chunk;
        output += chunk;
        numSamples -= chunk;
    }
}

void PartitionedConvolver::processChunk (const float* input, float* output, int numSamples) noexcept
{
    // The upper half holds the current block. Samples past filled are still zero from the last
    // shift.
    std::memcpy (window.data() + head + filled, input, (size_t) numSamples * sizeof (float));

    if (history.size() > 0)
    {
        const auto mask = history.size() - 1;

        for (int i = 0; i < numSamples; ++i)
            history[(time + (std::uint64_t) i) & mask] = input[i];
    }

    // The block so far against the first segment, plus the older segments' share.
    const auto& first = *stages.front().filter;
    stages.front().fft->forward (window.data(), spectrum.data());
    splitSpectrum (spectrum.data(), blockRe.data(), blockIm.data(), headBins);
    std::memcpy (sumRe.data(), olderRe.data(), (size_t) headBins * sizeof (float));
    std::memcpy (sumIm.data(), olderIm.data(), (size_t) headBins * sizeof (float));
    multiplyAccumulate (sumRe.data(), sumIm.data(), blockRe.data(), blockIm.data(), first.re.data(), first.im.data(),
                        headBins);
    joinSpectrum (sumRe.data(), sumIm.data(), spectrum.data(), headBins);
    stages.front().fft->inverse (spectrum.data(), signal.data());

    // Overlap-save: the upper half of the circular result is the linear convolution, free of
    // wrap-around, for the current block's positions.
    const float* fresh = signal.data() + head + filled;

    if (ahead.size() > 0)
    {
        const auto mask = ahead.size() - 1;

        for (int i = 0; i < numSamples; ++i)
        {
            // Each ring entry is read once and then zeroed, so it is empty again before a stage
            // adds to that position.
            auto& later = ahead[(time + (std::uint64_t) i) & mask];
            output[i] = fresh[i] + later;
            later = 0.0f;
        }
    }
    else
    {
        std::memcpy (output, fresh, (size_t) numSamples * sizeof (float));
    }

    filled += numSamples;
    time += (std::uint64_t) numSamples;

    if (filled == head)
        completeHeadBlock();
}

void PartitionedConvolver::completeHeadBlock() noexcept
{
    auto& first = stages.front();

    if (first.slots > 0)
    {
        // The oldest spectrum is overwritten by this block's, which becomes lag 0.
        const auto newest = takeOldestSlot (first);
        std::memcpy (first.re.data() + newest, blockRe.data(), (size_t) headBins * sizeof (float));
        std::memcpy (first.im.data() + newest, blockIm.data(), (size_t) headBins * sizeof (float));
        std::memset (olderRe.data(), 0, (size_t) headBins * sizeof (float));
        std::memset (olderIm.data(), 0, (size_t) headBins * sizeof (float));

        // Segment j of the first stage meets the block completed j − 1 blocks before the next one.
        for (int j = 1; j < first.filter->shape.count; ++j)
        {
            const int slot = (first.newest + (j - 1)) % first.slots;
            const auto offset = (size_t) slot * (size_t) first.filter->stride;
            const auto segment = (size_t) j * (size_t) first.filter->stride;
            multiplyAccumulate (olderRe.data(), olderIm.data(), first.re.data() + offset, first.im.data() + offset,
                                first.filter->re.data() + segment, first.filter->im.data() + segment, headBins);
        }
    }

    // The finished block becomes the previous half. The new half is zeroed so that partial
    // transforms see silence past the input.
    std::memcpy (window.data(), window.data() + head, (size_t) head * sizeof (float));
    std::memset (window.data() + head, 0, (size_t) head * sizeof (float));
    filled = 0;

    for (size_t s = 1; s < stages.size(); ++s)
    {
        auto& stage = stages[s];
        // The step is the block's position within the stage's cycle. With head 64 and a stage of
        // 256 (4 steps), time 256 gives step 3, the last share, just before runStage needs the
        // complete pending sum.
        advanceStage (stage, (int) ((time / (std::uint64_t) head - 1) % (std::uint64_t) stage.steps));

        if (time % (std::uint64_t) stage.filter->shape.size == 0)
            runStage (stage);
    }
}

// Step `step` of the steps first-stage blocks between two runs of the stage: an equal share of the
// products of the segments that meet input older than the next run's, for the next run's output.
// Between runs the newest spectrum is the last run's, so segment j (lag j − 1 at the next run) meets
// the spectrum of lag j − 2 now.
void PartitionedConvolver::advanceStage (StageState& stage, int step) noexcept
{
    const auto& shape = stage.filter->shape;
    const int bins = shape.size + 1;
    const auto stride = (size_t) stage.filter->stride;
    // Segment 1, when present, meets the spectrum made at the run itself, so it is left to
    // runStage.
    const int firstSpread = std::max (shape.first, 2);
    const int spread = shape.first + shape.count - firstSpread;

    if (spread <= 0)
        return;

    const auto total = (std::int64_t) spread * bins;
    // Integer division splits the total evenly and covers it exactly. A total of 1000 over 3 steps
    // gives 0–333, 333–666 and 666–1000.
    auto from = total * step / stage.steps;
    const auto to = total * (step + 1) / stage.steps;

    while (from < to)
    {
        const int j = firstSpread + (int) (from / bins);
        const int bin = (int) (from % bins);
        // A run stops at the end of a segment's bins, because the next segment reads a different
        // input slot.
        const int count = (int) std::min<std::int64_t> (to - from, bins - bin);
        const auto input = (size_t) ((stage.newest + j - 2) % stage.slots) * stride + (size_t) bin;
        const auto segment = (size_t) (j - shape.first) * stride + (size_t) bin;
        multiplyAccumulate (stage.pendingRe.data() + bin, stage.pendingIm.data() + bin, stage.re.data() + input,
                            stage.im.data() + input, stage.filter->re.data() + segment,
                            stage.filter->im.data() + segment, count);
        from += count;
    }
}

std::size_t PartitionedConvolver::takeOldestSlot (StageState& stage) noexcept
{
    // Moving newest back one slot makes the former oldest slot lag 0 and ages every other lag by
    // one. With slots 3 and newest 0, newest becomes 2.
    stage.newest = (stage.newest + stage.slots - 1) % stage.slots;
    return (size_t) stage.newest * (size_t) stage.filter->stride;
}

void PartitionedConvolver::runStage (StageState& stage) noexcept
{
    const auto& shape = stage.filter->shape;
    const int size = shape.size;
    const int bins = size + 1;

    // The last 2 · size input samples, oldest first.
    const auto mask = history.size() - 1;
    // At the first run time equals size, so the unsigned subtraction wraps. The mask then lands on
    // ring entries not yet written, which are still zero.
    const auto start = (time - 2 * (std::uint64_t) size) & mask;
    // The window may wrap past the ring's end; the second copy takes the rest from the start.
    const auto firstPart = std::min ((size_t) (2 * size), history.size() - start);
    std::memcpy (signal.data(), history.data() + start, firstPart * sizeof (float));
    std::memcpy (signal.data() + firstPart, history.data(), ((size_t) (2 * size) - firstPart) * sizeof (float));

    stage.fft->forward (signal.data(), spectrum.data());
    const auto slot = takeOldestSlot (stage);
    splitSpectrum (spectrum.data(), stage.re.data() + slot, stage.im.data() + slot, bins);

    // The older segments' share is already summed; only a first segment right after the previous
    // stage (j = 1) meets the spectrum just made.
    if (shape.first == 1)
        multiplyAccumulate (stage.pendingRe.data(), stage.pendingIm.data(), stage.re.data() + slot,
                            stage.im.data() + slot, stage.filter->re.data(), stage.filter->im.data(), bins);

    joinSpectrum (stage.pendingRe.data(), stage.pendingIm.data(), spectrum.data(), bins);
    // Cleared once joined, so the next cycle's shares start from zero.
    stage.pendingRe.clear();
    stage.pendingIm.clear();
    stage.fft->inverse (spectrum.data(), signal.data());

    const auto aheadMask = ahead.size() - 1;

    for (int i = 0; i < size; ++i)
        ahead[(time + (std::uint64_t) i) & aheadMask] += signal[(size_t) (size + i)];
}

} // namespace ekkora
