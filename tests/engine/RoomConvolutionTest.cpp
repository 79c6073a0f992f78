#include "engine/RoomConvolution.h"

#include <gtest/gtest.h>

#include <malloc.h>

#include <memory>
#include <vector>

// The engine's response changes, played on a constant input: every response here is a single scaled
// impulse, so the steady output is the scale and any gap, jump or early fade shows as a wrong level.

namespace
{
constexpr double rate = 48000.0;
constexpr int fade = 2400; // 50 ms at 48 kHz

std::unique_ptr<PreparedResponse> impulse (float gain, int at, int length = 4096)
{
    juce::AudioBuffer<float> response (1, length);
    response.clear();
    response.setSample (0, at, gain);
    return std::make_unique<PreparedResponse> (response, rate, ResponseSettings { false, false, false }, rate, 512);
}

// Plays n samples of 1.0 on both channels, in blocks of 512, and returns channel 0.
std::vector<float> playOnes (RoomConvolution& engine, int n)
{
    std::vector<float> out;
    juce::AudioBuffer<float> block (2, 512);

    for (int done = 0; done < n; done += 512)
    {
        const int count = std::min (512, n - done);
        juce::AudioBuffer<float> part (block.getArrayOfWritePointers(), 2, count);

        for (int c = 0; c < 2; ++c)
            juce::FloatVectorOperations::fill (part.getWritePointer (c), 1.0f, count);

        juce::dsp::AudioBlock<float> audio (part);
        engine.process (juce::dsp::ProcessContextReplacing<float> (audio));
        out.insert (out.end(), part.getReadPointer (0), part.getReadPointer (0) + count);
    }

    return out;
}

RoomConvolution& preparedEngine (RoomConvolution& engine)
{
    engine.prepare ({ rate, 512, 2 });
    return engine;
}

double heapInUse()
{
    const auto info = mallinfo2();
    return (double) info.uordblks + (double) info.hblkhd;
}
} // namespace

TEST (RoomConvolution, LeavesTheBlockAloneUntilItHasAResponse)
{
    RoomConvolution engine;
    const auto out = playOnes (preparedEngine (engine), 1000);

    for (float x : out)
        ASSERT_EQ (x, 1.0f);
}

TEST (RoomConvolution, TheFirstResponsePlaysFromTheFirstSampleWithoutAFade)
{
    RoomConvolution engine;
    preparedEngine (engine).install (impulse (0.5f, 0));
    EXPECT_FALSE (engine.isFading());

    const auto out = playOnes (engine, 600);

    for (float x : out)
        ASSERT_NEAR (x, 0.5f, 1e-6f);
}

// Without the warm-up the new response, whose impulse lies 1000 samples in, would be faded in while
// it still outputs silence: the level would dip towards 0 before it rose to the new value.
TEST (RoomConvolution, AReplacementWarmsUpPastItsPeakThenFadesInAStraightLine)
{
    constexpr int peak = 1000;
    RoomConvolution engine;
    preparedEngine (engine).install (impulse (1.0f, 0));
    playOnes (engine, 5000);

    engine.install (impulse (2.0f, peak));
    EXPECT_TRUE (engine.isFading());
    const auto out = playOnes (engine, peak + fade + 2000);

    for (int i = 0; i < peak; ++i)
        ASSERT_NEAR (out[(size_t) i], 1.0f, 1e-6f) << "the old response alone while the new one warms up, at " << i;

    for (int i = 0; i < fade; ++i)
        ASSERT_NEAR (out[(size_t) (peak + i)], 1.0f + (float) (i + 1) / fade, 1e-4f) << "the fade, at " << i;

    for (size_t i = peak + fade; i < out.size(); ++i)
        ASSERT_NEAR (out[i], 2.0f, 1e-6f) << "the new response alone, at " << i;

    EXPECT_FALSE (engine.isFading());
}

TEST (RoomConvolution, ResponsesArrivingDuringAFadeWaitAndOnlyTheNewestPlaysNext)
{
    RoomConvolution engine;
    preparedEngine (engine).install (impulse (1.0f, 0));
    playOnes (engine, 1024);
    engine.install (impulse (2.0f, 0));
    playOnes (engine, 512);

    engine.install (impulse (3.0f, 0));
    engine.install (impulse (4.0f, 0)); // replaces the waiting 3.0
    EXPECT_EQ (engine.getCurrentIRSize(), 4096);

    const auto out = playOnes (engine, 2 * fade + 1024);
    const auto levelAt = [&] (int i) { return out[(size_t) i]; };

    EXPECT_NEAR (levelAt (fade - 512 - 1), 2.0f, 1e-4f) << "the first fade runs its course undisturbed";
    EXPECT_GT (levelAt (fade - 512 + fade / 2), 2.5f) << "then the newest fades in";
    EXPECT_LT (levelAt (fade - 512 + fade / 2), 3.5f);
    EXPECT_NEAR (levelAt ((int) out.size() - 1), 4.0f, 1e-5f);

    for (float x : out)
        ASSERT_LE (x, 4.0f + 1e-4f) << "the replaced 3.0 never plays above its successor's level";
}

// Before prepare there was no fade buffer to cut blocks into, and a fade never advanced.
TEST (RoomConvolution, PlaysAndFadesBeforeItIsEverPrepared)
{
    RoomConvolution engine;
    engine.install (impulse (1.0f, 0));
    engine.install (impulse (2.0f, 0));
    const auto out = playOnes (engine, fade + 1024);
    EXPECT_NEAR (out.back(), 2.0f, 1e-6f);
}

TEST (RoomConvolution, PrepareSettlesOnTheNewestResponseAtOnce)
{
    RoomConvolution engine;
    preparedEngine (engine).install (impulse (1.0f, 0));
    engine.install (impulse (2.0f, 0));
    engine.install (impulse (3.0f, 0));

    preparedEngine (engine);
    EXPECT_FALSE (engine.isFading());

    for (float x : playOnes (engine, 1024))
        ASSERT_NEAR (x, 3.0f, 1e-6f);
}

TEST (RoomConvolution, ResponsesLetGoAreFreedOnTheTimerNotWhileTheyPlay)
{
    RoomConvolution engine;
    preparedEngine (engine).install (impulse (1.0f, 0, 1 << 18));
    playOnes (engine, 512);
    engine.install (impulse (2.0f, 0, 1 << 18));
    const double whilePlaying = heapInUse();

    playOnes (engine, fade + 512);
    EXPECT_NEAR (heapInUse(), whilePlaying, 1.0e5) << "the faded-out response is parked, not freed on the audio thread";

    engine.emptyTrash();
    EXPECT_LT (heapInUse(), whilePlaying - 1.0e6) << "the timer frees it";
}

// A response built at another rate is converted to the session's rate; without normalisation its
// level scales with the rates' ratio so that it passes the same energy per second.
TEST (PreparedResponse, AResponseAtAnotherRateIsResampledToTheSessionRate)
{
    juce::AudioBuffer<float> response (1, 9600);
    response.clear();

    for (int i = 0; i < 9600; ++i)
        response.setSample (0, i, 0.01f);

    const PreparedResponse atSessionRate (response, 96000.0, ResponseSettings { false, false, false }, rate, 512);
    EXPECT_NEAR (atSessionRate.size(), 4800, 2);

    RoomConvolution engine;
    preparedEngine (engine).install (std::make_unique<PreparedResponse> (response, 96000.0,
                                                                         ResponseSettings { false, false, false },
                                                                         rate, 512));
    const auto out = playOnes (engine, 6000);
    EXPECT_NEAR (out[5999], 4800 * 0.02f, 0.5f) << "4800 taps of 0.01 scaled by 96 / 48";
}
