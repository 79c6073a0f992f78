#include "BruteForceConvolution.h"
#include "DftOracle.h"

#include "dsp/AlignedFloats.h"
#include "dsp/ConvolutionFilter.h"
#include "dsp/PartitionedConvolver.h"
#include "dsp/RealFft.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstddef>
#include <iterator>
#include <random>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace
{
using ekkora::ConvolutionFilter;
using ekkora::PartitionedConvolver;

// Noise under a gentle decay (8.7 dB over the whole response): the last segments weigh nearly as much
// as the first, so a segment dropped, doubled or played at the wrong time anywhere shows far above
// round-off.
std::vector<float> noiseResponse (int length, unsigned seed)
{
    std::mt19937 generator (seed);
    std::uniform_real_distribution<float> uniform (-1.0f, 1.0f);
    std::vector<float> response ((std::size_t) length);

    for (int i = 0; i < length; ++i)
        response[(std::size_t) i] = uniform (generator) * std::exp (-(float) i / (float) length);

    return response;
}

// Noise for the first denseLength samples, then clicks at random places: every later stage meets
// input at many lags, while the direct convolution of a long response stays cheap.
std::vector<float> testSignal (int length, int denseLength, int clicks, unsigned seed)
{
    std::mt19937 generator (seed);
    std::uniform_real_distribution<float> uniform (-1.0f, 1.0f);
    std::vector<float> signal ((std::size_t) length, 0.0f);

    for (int i = 0; i < std::min (length, denseLength); ++i)
        signal[(std::size_t) i] = uniform (generator);

    if (denseLength < length)
    {
        std::uniform_int_distribution<int> place (denseLength, length - 1);

        for (int i = 0; i < clicks; ++i)
            signal[(std::size_t) place (generator)] = uniform (generator);
    }

    return signal;
}

// Block lengths adding up to total: single samples, odd lengths, exact head multiples and blocks far
// longer than the head, in random order.
std::vector<int> randomBlocks (int total, int headSize, unsigned seed)
{
    const int picks[] = { 1, 2, 7, 97, headSize - 1, headSize, headSize + 1, 2 * headSize, 3 * headSize, 3000 };
    std::mt19937 generator (seed);
    std::uniform_int_distribution<int> pick (0, 2 * (int) std::size (picks) - 1);
    std::uniform_int_distribution<int> anyLength (1, 1000);
    std::vector<int> blocks;

    for (int done = 0; done < total;)
    {
        const int choice = pick (generator);
        const int length = std::min (total - done, choice < (int) std::size (picks) ? picks[choice] : anyLength (generator));
        blocks.push_back (length);
        done += length;
    }

    return blocks;
}

std::vector<int> headMultiples (int total, int headSize)
{
    const int multiples[] = { 1, 2, 1, 4, 3 };
    std::vector<int> blocks;

    for (int done = 0, i = 0; done < total; ++i)
    {
        const int length = std::min (total - done, headSize * multiples[i % (int) std::size (multiples)]);
        blocks.push_back (length);
        done += length;
    }

    return blocks;
}

// Each block goes through a buffer of exactly its own size, so that the address sanitizer catches a
// read or write past the block.
std::vector<float> stream (PartitionedConvolver& convolver, const std::vector<float>& input, const std::vector<int>& blocks,
                           bool inPlace)
{
    std::vector<float> output;
    std::size_t position = 0;

    for (const int length : blocks)
    {
        std::vector<float> block (input.begin() + (std::ptrdiff_t) position,
                                  input.begin() + (std::ptrdiff_t) (position + (std::size_t) length));
        std::vector<float> result ((std::size_t) length, NAN);
        convolver.process (block.data(), inPlace ? block.data() : result.data(), length);
        const auto& written = inPlace ? block : result;
        output.insert (output.end(), written.begin(), written.end());
        position += (std::size_t) length;
    }

    return output;
}

struct Mismatch
{
    double error = 0.0;
    std::size_t at = 0;
};

// NaN counts as infinitely wrong.
Mismatch worstMismatch (const std::vector<float>& actual, const std::vector<double>& expected)
{
    if (actual.size() != expected.size())
        return { INFINITY, std::min (actual.size(), expected.size()) };

    Mismatch worst;

    for (std::size_t i = 0; i < actual.size(); ++i)
    {
        const double error = std::isnan (actual[i]) ? INFINITY : std::abs ((double) actual[i] - expected[i]);

        if (error > worst.error)
            worst = { error, i };
    }

    return worst;
}

double peakOf (const std::vector<double>& x)
{
    double peak = 0.0;

    for (const double v : x)
        peak = std::max (peak, std::abs (v));

    return peak;
}

// Float transforms round to about 1e-7 of the signal per pass and the segments' shares add up
// incoherently: every case here stays within 6e-7 of the output's peak. 1e-5 keeps a wide margin,
// while a segment missed, repeated or shifted by a sample errs by a good part of the peak.
constexpr double relativeTolerance = 1e-5;

struct Case
{
    int length, headSize, largestSize;
    std::size_t stages;  // at least this many in the plan, or the case misses what it is there for
};

std::string caseName (const ::testing::TestParamInfo<Case>& info)
{
    return "length" + std::to_string (info.param.length) + "_head" + std::to_string (info.param.headSize) + "_largest"
           + std::to_string (info.param.largestSize);
}

std::vector<Case> shortCases()
{
    std::vector<Case> cases;

    for (const int head : { 64, 512 })
        for (const int length : { 1, 7, head - 1, head, head + 1, 3000 })
            cases.push_back ({ length, head, 16384, 1 });

    return cases;
}

// Responses long enough for later stages. The plans run 64, 512, 4096 | 512, 4096 | 512, 2048, 16384 |
// 32, 256, 2048, 16384 | 64 alone | 64, 256 | 512, 4096.
std::vector<Case> longCases()
{
    return { { 50000, 64, 16384, 3 },   { 50000, 512, 16384, 2 }, { 300000, 512, 16384, 3 },
             { 150000, 32, 16384, 4 },  { 20000, 64, 64, 1 },      { 20000, 64, 256, 2 },
             { 70000, 512, 4096, 2 } };
}

class ConvolverAgainstDirectConvolution : public ::testing::TestWithParam<Case>
{
};
} // namespace

TEST_P (ConvolverAgainstDirectConvolution, OutputMatchesForAnyBlockingInPlaceOrNot)
{
    const auto [length, head, largest, stages] = GetParam();
    const auto response = noiseResponse (length, 7u + (unsigned) length);
    const ConvolutionFilter filter (response.data(), length, head, largest);

    ASSERT_GE (filter.layout().size(), stages);

    // A short response meets many head blocks of dense input; a long one a dense start and clicks
    // over its whole reach, the dense part kept short enough for the direct convolution.
    const bool longResponse = length > 10000;
    const int total = longResponse ? length + 2 * head + 1000 : std::max (length, 3000) + 2000;
    const int dense = longResponse ? std::min (1000, 50000000 / length) : total;
    const auto input = testSignal (total, dense, 60, 11u + (unsigned) head);
    const auto expected = oracle::directConvolution (input, response, (std::size_t) total);
    const double tolerance = relativeTolerance * peakOf (expected);

    const std::pair<const char*, std::vector<int>> blockings[] = {
        { "random blocks", randomBlocks (total, head, 1) },
        { "other random blocks", randomBlocks (total, head, 2) },
        { "head multiples", headMultiples (total, head) },
    };

    for (const auto& [blocking, blocks] : blockings)
        for (const bool inPlace : { false, true })
        {
            PartitionedConvolver convolver (filter);
            const auto worst = worstMismatch (stream (convolver, input, blocks, inPlace), expected);
            EXPECT_LE (worst.error, tolerance) << blocking << (inPlace ? ", in place" : ", out of place")
                                               << ": worst at sample " << worst.at;
        }
}

INSTANTIATE_TEST_SUITE_P (ShortResponses, ConvolverAgainstDirectConvolution, ::testing::ValuesIn (shortCases()),
                          caseName);
INSTANTIATE_TEST_SUITE_P (LongResponses, ConvolverAgainstDirectConvolution, ::testing::ValuesIn (longCases()), caseName);

TEST (PartitionedConvolver, AnImpulseReplaysTheResponseWithNoDelay)
{
    const std::pair<int, int> cases[] = { { 64, 45000 }, { 512, 300000 }, { 32, 150000 } };

    for (const auto& [head, length] : cases)
    {
        const auto response = noiseResponse (length, 3);
        const ConvolutionFilter filter (response.data(), length, head);
        ASSERT_GE (filter.layout().size(), 3u) << "head " << head;

        for (const int position : { 0, head - 1, 777 })
        {
            const int total = position + length + 2 * head;
            std::vector<float> input ((std::size_t) total, 0.0f);
            input[(std::size_t) position] = 1.0f;

            // Starts with a single sample: the response's first sample is due in the very first call.
            auto blocks = randomBlocks (total - 1, head, (unsigned) position);
            blocks.insert (blocks.begin(), 1);

            std::vector<double> expected ((std::size_t) total, 0.0);
            std::copy (response.begin(), response.end(), expected.begin() + position);

            PartitionedConvolver convolver (filter);
            const auto worst = worstMismatch (stream (convolver, input, blocks, false), expected);
            EXPECT_LE (worst.error, relativeTolerance * peakOf (expected))
                << "head " << head << ", impulse at " << position << ": worst at sample " << worst.at;
        }
    }
}

TEST (PartitionedConvolver, ResetForgetsEverythingPlayedBefore)
{
    const int length = 45000;
    const int head = 64;
    const auto response = noiseResponse (length, 5);
    const ConvolutionFilter filter (response.data(), length, head);
    ASSERT_GE (filter.layout().size(), 3u);

    const int total = length + 1000;
    const auto input = testSignal (total, 1000, 60, 6);
    const auto blocks = randomBlocks (total, head, 7);

    PartitionedConvolver fresh (filter);
    const auto freshOutput = stream (fresh, input, blocks, false);
    std::vector<double> expected (freshOutput.begin(), freshOutput.end());
    const double tolerance = 1e-6 * peakOf (expected);

    // Loud past input that stops mid-head-block, and some that has reached every later stage.
    for (const int pastLength : { 1, 12345, length + 777 })
    {
        auto past = testSignal (pastLength, pastLength, 0, 8);

        for (auto& v : past)
            v *= 100.0f;

        PartitionedConvolver convolver (filter);
        stream (convolver, past, randomBlocks (pastLength, head, 9), false);
        convolver.reset();

        const auto worst = worstMismatch (stream (convolver, input, blocks, false), expected);
        EXPECT_LE (worst.error, tolerance) << "after " << pastLength << " samples: worst at sample " << worst.at;
    }
}

TEST (PartitionedConvolver, ConvolversSharingAFilterKeepSeparateState)
{
    const int length = 45000;
    const int head = 64;
    const auto response = noiseResponse (length, 12);
    const ConvolutionFilter filter (response.data(), length, head);

    const int total = length + 1000;
    const std::vector<float> inputs[] = { testSignal (total, 1000, 60, 13), testSignal (total, 1000, 60, 14) };
    const std::vector<int> blockings[] = { randomBlocks (total, head, 15), randomBlocks (total, head, 16) };

    PartitionedConvolver convolvers[] = { PartitionedConvolver (filter), PartitionedConvolver (filter) };
    std::vector<float> outputs[2];
    std::size_t nextBlock[2] = {}, position[2] = {};

    // Alternate block by block so each one runs while the other is mid-way through its own head block.
    while (nextBlock[0] < blockings[0].size() || nextBlock[1] < blockings[1].size())
        for (int c = 0; c < 2; ++c)
        {
            if (nextBlock[c] == blockings[c].size())
                continue;

            const int n = blockings[c][nextBlock[c]++];
            std::vector<float> block ((std::size_t) n);
            convolvers[c].process (inputs[c].data() + position[c], block.data(), n);
            outputs[c].insert (outputs[c].end(), block.begin(), block.end());
            position[c] += (std::size_t) n;
        }

    for (int c = 0; c < 2; ++c)
    {
        const auto expected = oracle::directConvolution (inputs[c], response, (std::size_t) total);
        const auto worst = worstMismatch (outputs[c], expected);
        EXPECT_LE (worst.error, relativeTolerance * peakOf (expected)) << "convolver " << c << ": worst at sample " << worst.at;
    }
}

TEST (PartitionedConvolver, AnEmptyResponseGivesSilence)
{
    for (const int head : { 64, 512 })
    {
        const ConvolutionFilter filter (nullptr, 0, head);
        const auto input = testSignal (5000, 5000, 0, 17);

        for (const bool inPlace : { false, true })
        {
            PartitionedConvolver convolver (filter);
            const auto output = stream (convolver, input, randomBlocks (5000, head, 18), inPlace);
            EXPECT_EQ (std::count (output.begin(), output.end(), 0.0f), (std::ptrdiff_t) output.size())
                << "head " << head << (inPlace ? ", in place" : ", out of place");
        }
    }
}

TEST (RealFft, RejectsSizesThatAreNotPowersOfTwoFromTwoUp)
{
    for (const int size : { -4, 0, 1, 3, 6, 1000 })
        EXPECT_THROW (ekkora::RealFft::ofSize (size), std::invalid_argument) << "size " << size;
}

TEST (RealFft, ForwardIsTheUnscaledDftAndARoundTripScalesBySize)
{
    for (const int size : { 2, 16, 512 })
    {
        const auto& fft = ekkora::RealFft::ofSize (size);
        const auto samples = oracle::randomSignal ((std::size_t) size, (unsigned) size);
        const auto dft = oracle::directDftOfReal (samples, (std::size_t) size);

        ekkora::AlignedFloats signal ((std::size_t) size), spectrum ((std::size_t) size + 2), back ((std::size_t) size);
        std::copy (samples.begin(), samples.end(), signal.data());
        fft.forward (signal.data(), spectrum.data());

        double spectrumError = 0.0;

        for (int k = 0; k <= size / 2; ++k)
            spectrumError = std::max (spectrumError, std::abs (std::complex<double> (spectrum[2 * (std::size_t) k],
                                                                                     spectrum[2 * (std::size_t) k + 1])
                                                               - dft[(std::size_t) k]));

        fft.inverse (spectrum.data(), back.data());
        double roundTripError = 0.0;

        for (int i = 0; i < size; ++i)
            roundTripError = std::max (roundTripError, std::abs ((double) back[(std::size_t) i] - size * samples[(std::size_t) i]));

        // Float rounding of O(size) sums of unit-sized terms.
        EXPECT_LE (spectrumError, 1e-5 * size) << "size " << size;
        EXPECT_LE (roundTripError, 1e-5 * size) << "size " << size;
    }
}
