#pragma once

#include <vector>

namespace ekkora
{

// One stage of a partitioned convolution: the response samples [first · size, (first + count) · size)
// cut into count segments of size samples, each convolved through transforms of 2 · size.
struct PartitionStage
{
    int size = 0;
    int first = 0;
    int count = 0;

    bool operator== (const PartitionStage& other) const
    {
        return size == other.size && first == other.first && count == other.count;
    }
};

// How to cut a response of length samples into stages for a convolver that answers without
// latency in steps of headSize: the first stage starts at 0 with headSize, every later stage is a
// power-of-two multiple of the one before and starts no earlier than its own size (its transform
// needs that much input before the output it feeds is due). Of all such layouts with stages up to
// largestSize, the one with the least estimated work per sample. headSize and largestSize are
// powers of two with headSize ≤ largestSize. Any thread.
std::vector<PartitionStage> planPartitions (int length, int headSize, int largestSize);

// The estimated work per sample of a layout, in nanoseconds on a typical desktop core.
double partitionCost (const std::vector<PartitionStage>& layout);

} // namespace ekkora
