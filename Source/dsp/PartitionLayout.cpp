#include "dsp/PartitionLayout.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace ekkora
{

namespace
{
// Measured with estimated FFTW plans: a real transform pair of n points costs about
// 0.27 ns · n · log2 n for n up to 32768, and one complex multiply-add of a spectrum bin about
// 0.4 ns once the spectra outgrow the first-level cache.
constexpr double transformNanoseconds = 0.27;
constexpr double binNanoseconds = 0.4;

double stageCost (const PartitionStage& stage)
{
    const double n = 2.0 * stage.size;
    const double transforms = transformNanoseconds * n * std::log2 (n);
    const double products = binNanoseconds * stage.count * (stage.size + 1.0);
    return (transforms + products) / stage.size;
}

int roundUp (int value, int multiple)
{
    return (value + multiple - 1) / multiple * multiple;
}

// The layout that uses the stage sizes headSize and those chosen by mask (bit k for headSize · 2^(k+1)),
// each stage switching to the next as early as the next may start. Empty if a stage would go unused.
std::vector<PartitionStage> layoutFor (int length, int headSize, unsigned mask, int steps)
{
    std::vector<PartitionStage> layout;
    int start = 0;
    int size = headSize;

    for (int k = 0; k <= steps; ++k)
    {
        const int next = headSize << (k + 1);
        const bool switches = k < steps && (mask & (1u << k)) != 0;

        if (! switches)
            continue;

        const int nextStart = std::max (next, roundUp (start, next));

        if (nextStart <= start || nextStart >= length)
            return {};

        layout.push_back ({ size, start / size, (nextStart - start) / size });
        start = nextStart;
        size = next;
    }

    layout.push_back ({ size, start / size, (std::max (length, 1) - start + size - 1) / size });
    return layout;
}
} // namespace

double partitionCost (const std::vector<PartitionStage>& layout)
{
    double cost = 0.0;

    for (const auto& stage : layout)
        cost += stageCost (stage);

    return cost;
}

std::vector<PartitionStage> planPartitions (int length, int headSize, int largestSize)
{
    int steps = 0;

    while ((headSize << (steps + 1)) <= largestSize)
        ++steps;

    std::vector<PartitionStage> best;
    double bestCost = std::numeric_limits<double>::infinity();

    for (unsigned mask = 0; mask < (1u << steps); ++mask)
    {
        const auto layout = layoutFor (length, headSize, mask, steps);

        if (layout.empty())
            continue;

        const double cost = partitionCost (layout);

        if (cost < bestCost)
        {
            bestCost = cost;
            best = layout;
        }
    }

    return best;
}

} // namespace ekkora
