#include "dsp/PartitionedConvolver.h"

#include "dsp/RealFft.h"
#include "dsp/SpectrumKernels.h"

#include <algorithm>
#include <cstring>

namespace ekkora
{

PartitionedConvolver::PartitionedConvolver (const ConvolutionFilter& filter) : response (filter)
{
    const auto& layout = filter.layout();
    head = layout.front().shape.size;
    headBins = head + 1;
    const int largest = layout.back().shape.size;
    const auto stride = (size_t) layout.front().stride;
    const auto widest = (size_t) layout.back().stride;

    for (const auto& stageFilter : layout)
    {
        StageState stage;
        stage.filter = &stageFilter;
        stage.fft = &RealFft::ofSize (2 * stageFilter.shape.size);
        // The first stage keeps the spectra the older head segments need; a later stage keeps one per
        // lag from 0 (its first segment j needs the input spectrum of lag j − 1).
        stage.slots = stages.empty() ? stageFilter.shape.count - 1 : stageFilter.shape.first + stageFilter.shape.count - 1;
        stage.re = AlignedFloats ((size_t) std::max (stage.slots, 0) * (size_t) stageFilter.stride);
        stage.im = AlignedFloats ((size_t) std::max (stage.slots, 0) * (size_t) stageFilter.stride);
        stages.push_back (std::move (stage));
    }

    window = AlignedFloats ((size_t) (2 * head));
    blockRe = AlignedFloats (stride);
    blockIm = AlignedFloats (stride);
    olderRe = AlignedFloats (stride);
    olderIm = AlignedFloats (stride);
    sumRe = AlignedFloats (widest);
    sumIm = AlignedFloats (widest);
    spectrum = AlignedFloats ((size_t) (2 * largest + 16));
    signal = AlignedFloats ((size_t) (2 * largest));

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
        const int chunk = std::min (numSamples, head - filled);
        processChunk (input, output, chunk);
        input += chunk;
        output += chunk;
        numSamples -= chunk;
    }
}

void PartitionedConvolver::processChunk (const float* input, float* output, int numSamples) noexcept
{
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

    const float* fresh = signal.data() + head + filled;

    if (ahead.size() > 0)
    {
        const auto mask = ahead.size() - 1;

        for (int i = 0; i < numSamples; ++i)
        {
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
        pushSpectrum (first, blockRe.data(), blockIm.data());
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

    std::memcpy (window.data(), window.data() + head, (size_t) head * sizeof (float));
    std::memset (window.data() + head, 0, (size_t) head * sizeof (float));
    filled = 0;

    for (size_t s = 1; s < stages.size(); ++s)
        if (time % (std::uint64_t) stages[s].filter->shape.size == 0)
            runStage (stages[s]);
}

void PartitionedConvolver::pushSpectrum (StageState& stage, const float* re, const float* im) noexcept
{
    const auto stride = (size_t) stage.filter->stride;
    stage.newest = (stage.newest + stage.slots - 1) % stage.slots;
    std::memcpy (stage.re.data() + (size_t) stage.newest * stride, re, stride * sizeof (float));
    std::memcpy (stage.im.data() + (size_t) stage.newest * stride, im, stride * sizeof (float));
}

void PartitionedConvolver::runStage (StageState& stage) noexcept
{
    const auto& shape = stage.filter->shape;
    const int size = shape.size;
    const int bins = size + 1;
    const auto stride = (size_t) stage.filter->stride;

    // The last 2 · size input samples, oldest first.
    const auto mask = history.size() - 1;
    const auto start = (time - 2 * (std::uint64_t) size) & mask;
    const auto firstPart = std::min ((size_t) (2 * size), history.size() - start);
    std::memcpy (signal.data(), history.data() + start, firstPart * sizeof (float));
    std::memcpy (signal.data() + firstPart, history.data(), ((size_t) (2 * size) - firstPart) * sizeof (float));

    stage.fft->forward (signal.data(), spectrum.data());
    stage.newest = (stage.newest + stage.slots - 1) % stage.slots;
    splitSpectrum (spectrum.data(), stage.re.data() + (size_t) stage.newest * stride,
                   stage.im.data() + (size_t) stage.newest * stride, bins);

    std::memset (sumRe.data(), 0, (size_t) bins * sizeof (float));
    std::memset (sumIm.data(), 0, (size_t) bins * sizeof (float));

    // Segment j meets the input of lag j − 1: its share lands on the next size samples.
    for (int k = 0; k < shape.count; ++k)
    {
        const int j = shape.first + k;
        const auto offset = (size_t) ((stage.newest + j - 1) % stage.slots) * stride;
        const auto segment = (size_t) k * stride;
        multiplyAccumulate (sumRe.data(), sumIm.data(), stage.re.data() + offset, stage.im.data() + offset,
                            stage.filter->re.data() + segment, stage.filter->im.data() + segment, bins);
    }

    joinSpectrum (sumRe.data(), sumIm.data(), spectrum.data(), bins);
    stage.fft->inverse (spectrum.data(), signal.data());

    const auto aheadMask = ahead.size() - 1;

    for (int i = 0; i < size; ++i)
        ahead[(time + (std::uint64_t) i) & aheadMask] += signal[(size_t) (size + i)];
}

} // namespace ekkora
