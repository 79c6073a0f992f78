/*
 * Tests ekkora::planPartitions, which splits a response of length samples into stages of
 * equal-size segments. Each stage is {size, first, count}, with first counted in units of the
 * stage's own size. expectPlayable checks stage by stage the rules a convolver needs.
 * partitionCost then ranks layouts: the plan must cost no more than one uniform stage of head-size
 * segments, nor more than the cheapest layout an exhaustive search finds over every allowed
 * sequence of sizes and segment counts.
 */
#include "dsp/PartitionLayout.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

namespace
{
using ekkora::PartitionStage;
using Layout = std::vector<PartitionStage>;

std::string describe (const Layout& layout)
{
    std::ostringstream text;

    for (const auto& stage : layout)
        text << "{" << stage.size << ", " << stage.first << ", " << stage.count << "} ";

    return text.str();
}

bool isPowerOfTwo (int n)
{
    // Clearing the lowest set bit leaves zero only for powers of two: 8 & 7 = 0, but 12 & 11 = 8.
    return n > 0 && (n & (n - 1)) == 0;
}

// The rules a convolver relies on, checked stage by stage.
void expectPlayable (const Layout& layout, int length, int headSize, int largestSize)
{
    SCOPED_TRACE (describe (layout));
    ASSERT_FALSE (layout.empty());
    EXPECT_EQ (layout.front().size, headSize);
    EXPECT_EQ (layout.front().first, 0);

    // An empty response still counts as one sample, so it needs one stage.
    const int covered = std::max (length, 1);
    int end = 0;

    for (std::size_t s = 0; s < layout.size(); ++s)
    {
        const auto& stage = layout[s];
        EXPECT_GE (stage.count, 1) << "stage " << s;
        EXPECT_LE (stage.size, largestSize) << "stage " << s;
        // Each stage starts exactly where the last one ended. After a 64-sample head with count 4
        // ends at 256, a 256-sample stage needs first = 1.
        EXPECT_EQ (stage.first * stage.size, end) << "stage " << s << " leaves a gap or overlaps";
        // A stage starting at or beyond the covered length would hold only padding.
        EXPECT_LT (stage.first * stage.size, covered) << "stage " << s << " holds nothing of the response";

        if (s > 0)
        {
            const auto& previous = layout[s - 1];
            // Sizes grow strictly, each by a power-of-two factor of the one before.
            EXPECT_GT (stage.size, previous.size) << "stage " << s;
            EXPECT_EQ (stage.size % previous.size, 0) << "stage " << s;
            EXPECT_TRUE (isPowerOfTwo (stage.size / previous.size)) << "stage " << s;
            EXPECT_GE (stage.first, 1) << "stage " << s << " starts before its transform has its input";
        }

        // The end in samples after this stage, used by the next stage's contiguity check and the
        // final coverage check.
        end = (stage.first + stage.count) * stage.size;
    }

    EXPECT_GE (end, length) << "the response is cut short";
}

// The least cost over every layout the rules allow, each stage free to run any number of segments
// before switching to any larger size that may start there: an exhaustive search, not the planner's.
void searchCheapest (int length, int largestSize, Layout& prefix, int size, int start, double& cheapest)
{
    // The same one-sample minimum that expectPlayable uses.
    const int end = std::max (length, 1);

    // The option of finishing with this size uses ceil((end − start) / size) segments. Example:
    // end 1000, start 256, size 128 gives 6.
    prefix.push_back ({ size, start / size, (end - start + size - 1) / size });
    cheapest = std::min (cheapest, ekkora::partitionCost (prefix));
    prefix.pop_back();

    // Otherwise the search runs count segments that stop short of the end and then switches size.
    for (int count = 1; start + count * size < end; ++count)
    {
        const int nextStart = start + count * size;

        // A new size is at most nextStart, which keeps its first at least 1; it must also divide
        // nextStart so that first is whole.
        for (int nextSize = 2 * size; nextSize <= largestSize && nextSize <= nextStart; nextSize *= 2)
        {
            if (nextStart % nextSize != 0)
                continue;

            prefix.push_back ({ size, start / size, count });
            searchCheapest (length, largestSize, prefix, nextSize, nextStart, cheapest);
            prefix.pop_back();
        }
    }
}
} // namespace

TEST (PartitionLayout, EveryPlanIsContiguousCoversTheResponseAndObeysTheSizeRules)
{
    const int lengths[] = { 0, 1, 2, 63, 64, 65, 127, 128, 129, 511, 512, 513, 1000, 4095, 4096, 4097,
                            12345, 32768, 40000, 65536, 65537, 100000, 480000 };
    const int headSizes[] = { 2, 16, 64, 128, 512, 1024 };
    // Multiple 1 allows only the head size, and 1 << 14 is pushed down to the 32768 cap below, for
    // example 1024 × 16384.
    const int largestMultiples[] = { 1, 2, 8, 1 << 14 };

    for (const int headSize : headSizes)
        for (const int multiple : largestMultiples)
            for (const int length : lengths)
            {
                const int largestSize = std::min (headSize * multiple, 32768);
                SCOPED_TRACE ("length " + std::to_string (length) + ", head " + std::to_string (headSize)
                              + ", largest " + std::to_string (largestSize));

                const auto layout = ekkora::planPartitions (length, headSize, largestSize);
                expectPlayable (layout, length, headSize, largestSize);

                // One stage of ceil(length / head) segments, at least 1: length 1000 with head 64
                // gives 16.
                const Layout uniform { { headSize, 0, std::max (1, (length + headSize - 1) / headSize) } };
                EXPECT_LE (ekkora::partitionCost (layout), ekkora::partitionCost (uniform));
            }
}

TEST (PartitionLayout, EmptyAndOneSampleResponsesGetOneHeadSegment)
{
    // Lengths 0 and 1 both need one segment, and no larger stage can start inside it.
    for (const int length : { 0, 1 })
        for (const int headSize : { 64, 512 })
            EXPECT_EQ (ekkora::planPartitions (length, headSize, 16384), (Layout { { headSize, 0, 1 } }))
                << "length " << length << ", head " << headSize;
}

TEST (PartitionLayout, NoAllowedLayoutIsCheaperThanThePlan)
{
    struct Case
    {
        int headSize, largestSize;
        std::vector<int> lengths;
    };

    // The cases stay small because the search visits every layout; head 64 with largest 64 allows
    // only the uniform layout.
    const Case cases[] = {
        { 64, 1024, { 0, 1, 100, 127, 128, 129, 323, 1000, 2048, 2049, 3000, 5000 } },
        { 32, 512, { 33, 200, 1500, 2500 } },
        { 128, 4096, { 4000, 9000 } },
        { 64, 64, { 1000 } },
    };

    for (const auto& [headSize, largestSize, lengths] : cases)
        for (const int length : lengths)
        {
            const auto plan = ekkora::planPartitions (length, headSize, largestSize);
            Layout prefix;
            double cheapest = std::numeric_limits<double>::infinity();
            searchCheapest (length, largestSize, prefix, headSize, 0, cheapest);

            // The relative slack of 1e-12 absorbs rounding when costs summed in a different order
            // compare equal.
            EXPECT_LE (ekkora::partitionCost (plan), cheapest * (1.0 + 1e-12))
                << "length " << length << ", head " << headSize << ", largest " << largestSize << ": "
                << describe (plan);
        }
}
