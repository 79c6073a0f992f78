/*
 * Tests ekkora::fft, nextPow2 and rfft against the direct DFT in DftOracle.h. They cover
 * bin-by-bin agreement within a tolerance that grows with size, forward-then-inverse round trips,
 * hand-computed values, sizes 0 and 1, and rejection of sizes that are not powers of two with the
 * data left as it was. The twiddle tables cached per thread must give identical bits whether the
 * cache is warm, cold, or used at the same time by another thread with other sizes.
 */
#include "DftOracle.h"

#include "dsp/Fft.h"

#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <string>
#include <thread>
#include <utility>

namespace
{
using oracle::Spectrum;

// The data is taken by value because fft transforms in place; the caller's copy stays untouched.
Spectrum transformed (Spectrum data, bool inverse)
{
    ekkora::fft (data, inverse);
    return data;
}

// A new thread starts with empty twiddle tables, so this is a transform from a cold cache.
Spectrum transformedOnFreshThread (const Spectrum& data, bool inverse)
{
    Spectrum result;
    // join returns only after the worker has assigned result, so the read below sees the written
    // value.
    std::thread worker ([&] { result = transformed (data, inverse); });
    worker.join();
    return result;
}

double toleranceFor (std::size_t n)
{
    // The tolerance grows linearly with size: the 2048-point case allows 2.048e-9 per bin.
    return 1e-12 * static_cast<double> (n);
}
} // namespace

TEST (NextPow2, GivesTheSmallestPowerOfTwoAtLeastN)
{
    // 0 maps to 1, an exact power of two maps to itself, and one past a power of two doubles it.
    const std::pair<std::size_t, std::size_t> cases[] = {
        { 0, 1 }, { 1, 1 }, { 2, 2 }, { 3, 4 }, { 5, 8 }, { 8, 8 }, { 8193, 16384 }, { (1u << 20) + 1, 1u << 21 },
    };

    for (const auto& [n, expected] : cases)
        EXPECT_EQ (ekkora::nextPow2 (n), expected) << "n = " << n;
}

class FftSize : public ::testing::TestWithParam<std::size_t>
{
};

TEST_P (FftSize, ForwardAndInverseMatchTheDirectDft)
{
    const auto n = GetParam();
    // Seeding with n gives each size its own input.
    const auto x = oracle::randomComplex (n, static_cast<unsigned> (n));

    EXPECT_LE (oracle::maxAbsDifference (transformed (x, false), oracle::directDft (x, false)), toleranceFor (n));
    EXPECT_LE (oracle::maxAbsDifference (transformed (x, true), oracle::directDft (x, true)), toleranceFor (n));
}

TEST_P (FftSize, ForwardThenInverseGivesBackTheInput)
{
    const auto n = GetParam();
    const auto x = oracle::randomComplex (n, static_cast<unsigned> (n) + 7);

    // The round trip is held to a bound a hundred times tighter than the comparison with the
    // direct DFT.
    EXPECT_LE (oracle::maxAbsDifference (transformed (transformed (x, false), true), x), 1e-14 * static_cast<double> (n));
}

INSTANTIATE_TEST_SUITE_P (PowersOfTwo, FftSize, ::testing::Values (2, 4, 8, 16, 32, 128, 512, 2048));

TEST (Fft, UnitImpulseAndScaledInverseMatchHandValues)
{
    const Spectrum ones { 1.0, 1.0, 1.0, 1.0 };

    // These cases need no rounding, so exact equality holds. The forward transform of a unit
    // impulse is all ones, and the inverse of 4 at bin 0 divided by n = 4 is also all ones.
    EXPECT_EQ (transformed ({ 1.0, 0.0, 0.0, 0.0 }, false), ones);
    EXPECT_EQ (transformed ({ 4.0, 0.0, 0.0, 0.0 }, true), ones);
}

TEST (Fft, LeavesSizesZeroAndOneUnchanged)
{
    for (const bool inverse : { false, true })
    {
        EXPECT_TRUE (transformed ({}, inverse).empty());
        // Size 1 is 2⁰, and its transform in either direction is the identity.
        EXPECT_EQ (transformed ({ { 3.5, -2.0 } }, inverse), Spectrum ({ { 3.5, -2.0 } }));
    }
}

TEST (Fft, RejectsSizesThatAreNotPowersOfTwoWithoutTouchingTheData)
{
    for (const std::size_t n : { 3u, 6u, 12u, 1000u })
    {
        for (const bool inverse : { false, true })
        {
            const auto original = oracle::randomComplex (n, 3);
            auto data = original;

            try
            {
                ekkora::fft (data, inverse);
                ADD_FAILURE() << "no exception for size " << n;
            }
            catch (const std::invalid_argument& e)
            {
                EXPECT_EQ (std::string (e.what()), "fft size must be a power of two");
            }

            // Checked after the catch, so an fft that throws after partly writing the data is
            // caught too.
            EXPECT_EQ (data, original) << "size " << n;
        }
    }
}

TEST (FftTwiddleCache, AlternatingSizesAndDirectionsGiveTheSameBitsAsFreshCalls)
{
    // Sizes and directions recur out of order, so tables built for one size or direction are
    // reused after others were built. Each result must equal, bit for bit, the same transform on a
    // thread whose cache starts cold.
    const std::pair<std::size_t, bool> sequence[] = {
        { 64, false }, { 64, true }, { 128, true }, { 64, true }, { 32, false },
        { 64, false }, { 128, false }, { 128, true }, { 2, true }, { 128, true },
    };
    unsigned seed = 100;

    for (const auto& [n, inverse] : sequence)
    {
        const auto x = oracle::randomComplex (n, ++seed);
        EXPECT_EQ (transformed (x, inverse), transformedOnFreshThread (x, inverse))
            << "size " << n << (inverse ? " inverse" : " forward");
    }
}

TEST (FftTwiddleCache, TransformsOnAnotherThreadDoNotDisturbThisThread)
{
    const auto mine = oracle::randomComplex (256, 1);
    const auto theirs = oracle::randomComplex (512, 2);
    // Reference results come from cold threads before the race starts.
    const auto myExpected = transformedOnFreshThread (mine, false);
    const auto theirExpected = transformedOnFreshThread (theirs, true);

    // Both threads keep switching tables at the same time; a shared cache shows up as wrong bins.
    std::atomic<bool> go { false };
    std::atomic<int> theirMismatches { 0 };
    std::thread other ([&] {
        // Spins until go is set, so the two transform loops overlap.
        while (! go.load())
            std::this_thread::yield();

        for (int round = 0; round < 300; ++round)
        {
            if (transformed (theirs, true) != theirExpected)
                ++theirMismatches;

            // The extra 64-point forward transform makes the other thread change both size and
            // direction every round.
            transformed (oracle::randomComplex (64, 9), false);
        }
    });

    int myMismatches = 0;
    go = true;

    for (int round = 0; round < 300; ++round)
    {
        if (transformed (mine, false) != myExpected)
            ++myMismatches;
    }

    other.join();
    EXPECT_EQ (myMismatches, 0);
    EXPECT_EQ (theirMismatches.load(), 0);
    // A last check after the other thread has finished.
    EXPECT_EQ (transformed (mine, false), myExpected);
}

TEST (Rfft, MatchesTheDirectDftOfTheZeroPaddedOrCutInput)
{
    // Lengths above n (100 into 64, 5 into 2) test cutting, length 0 gives an all-zero spectrum,
    // and 1 into 1 is the trivial transform.
    const std::pair<std::size_t, std::size_t> lengthAndSize[] = {
        { 3, 8 }, { 8, 8 }, { 100, 64 }, { 0, 16 }, { 1, 1 }, { 5, 2 }, { 700, 1024 },
    };

    for (const auto& [length, n] : lengthAndSize)
    {
        const auto x = oracle::randomSignal (length, static_cast<unsigned> (length + n));
        const auto spectrum = ekkora::rfft (x, n);

        ASSERT_EQ (spectrum.size(), n);
        EXPECT_LE (oracle::maxAbsDifference (spectrum, oracle::directDftOfReal (x, n)), toleranceFor (n))
            << length << " samples into " << n << " bins";
    }

    // A size of 0 yields an empty spectrum rather than an exception.
    EXPECT_TRUE (ekkora::rfft ({ 1.0, 2.0 }, 0).empty());
}

TEST (Rfft, PassesOnTheSizeError)
{
    // Size 6 is not a power of two, so fft's invalid_argument must come through rfft.
    EXPECT_THROW (ekkora::rfft ({ 1.0, 2.0, 3.0 }, 6), std::invalid_argument);
}
