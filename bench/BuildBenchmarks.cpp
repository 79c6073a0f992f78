/*
 * Registers timing benchmarks for the processor's reverb and EQ rebuilds, a full room load, and
 * the project's resampler against libsoxr at its very-high quality. Processors come from a cache
 * keyed by benchmark, built on first use and cleared by releaseBuildBenchmarks, so their setup
 * stays outside the timed loops; every benchmark is repeated ten times and reported as aggregates
 * in milliseconds of wall time.
 */
#include "BenchRoom.h"
#include "BuildBenchmarks.h"

#include "dsp/Resample.h"
#include "rooms/RoomFile.h"

#include <soxr.h>

#include <benchmark/benchmark.h>

#include <map>
#include <stdexcept>

namespace
{
std::map<std::string, std::unique_ptr<EkkoraProcessor>>& processors()
{
    static std::map<std::string, std::unique_ptr<EkkoraProcessor>> cache;
    return cache;
}

EkkoraProcessor& processorFor (const std::string& key, float size, double rate)
{
    // operator[] creates an empty slot for a new key, filled with a mode-0 processor at blocks of
    // 512; a later call with the same key returns that processor whatever size and rate it passes.
    auto& slot = processors()[key];

    if (slot == nullptr)
        slot = preparedProcessor (0, size, 512, rate);

    return *slot;
}

void rebuildReverbBenchmark (benchmark::State& state, float size)
{
    auto& processor = processorFor ("reverb" + std::to_string (size), size, 48000.0);

    for (auto _ : state)
        processor.rebuildReverb();
}

void rebuildEqBenchmark (benchmark::State& state, bool linear, double rate)
{
    // Linear at 96 kHz gives the key "eqlinear96000", so each mode and rate pair gets its own
    // processor.
    auto& processor = processorFor (std::string ("eq") + (linear ? "linear" : "minimum") + std::to_string ((int) rate), 100.0f, rate);
    setParameter (processor, "eqLinear", linear ? 1.0f : 0.0f);

    for (auto _ : state)
        processor.rebuildEq();
}

void loadBytesBenchmark (benchmark::State& state)
{
    auto& processor = processorFor ("load", 100.0f, 48000.0);
    const auto bytes = longestStarterBytes();
    juce::String error;

    for (auto _ : state)
        if (! processor.loadBytes (bytes, error, true))
            state.SkipWithError (error.toRawUTF8());
}

std::vector<double> starterResponse()
{
    EkkoraData room;
    juce::String error;

    if (! parseEkkora (longestStarterBytes(), room, error))
        throw std::runtime_error (error.toStdString());

    // Only the first channel is returned, as doubles, for the mono resampling jobs.
    const auto* samples = room.audio.getReadPointer (0);
    return { samples, samples + room.audio.getNumSamples() };
}

std::vector<double> soxrResample (const std::vector<double>& x, double inputRate, double outputRate)
{
    // Room for the converted length plus 64 spare samples: 10 input samples at 32 to 48 kHz give
    // 15 + 64 = 79.
    std::vector<double> y ((size_t) std::ceil ((double) x.size() * outputRate / inputRate) + 64);
    const auto io = soxr_io_spec (SOXR_FLOAT64_I, SOXR_FLOAT64_I);
    const auto quality = soxr_quality_spec (SOXR_VHQ, 0);
    size_t written = 0;

    // soxr_oneshot returns null on success; the output is then trimmed to the samples actually
    // written.
    if (soxr_oneshot (inputRate, outputRate, 1, x.data(), x.size(), nullptr, y.data(), y.size(), &written, &io, &quality, nullptr) != nullptr)
        throw std::runtime_error ("soxr failed");

    y.resize (written);
    return y;
}

// Both resamplers on one job: the room's 1.99 s at 32 kHz to 48 kHz, or, for the reverb build at
// size 150, two channels stretched by 1.5 and then brought from 32 to 48 kHz.
template <typename Resampler>
void resampleBenchmark (benchmark::State& state, Resampler resampler, bool wholeReverbBuild)
{
    const auto x = starterResponse();

    for (auto _ : state)
    {
        for (int channel = 0; channel < (wholeReverbBuild ? 2 : 1); ++channel)
        {
            auto y = resampler (x);

            // The second pass feeds the first's output back through the same 32-to-48 kHz
            // conversion, a stretch by 1.5 each time.
            if (wholeReverbBuild)
                y = resampler (y);

            benchmark::DoNotOptimize (y.data());
        }
    }
}

void repeatForMedian (benchmark::internal::Benchmark* benchmark)
{
    // ReportAggregatesOnly keeps the mean, median and standard deviation of the ten runs and drops
    // the individual ones.
    benchmark->Repetitions (10)->ReportAggregatesOnly (true)->Unit (benchmark::kMillisecond)->UseRealTime();
}
} // namespace

void registerBuildBenchmarks()
{
    repeatForMedian (benchmark::RegisterBenchmark ("rebuildReverb/48k/size150", rebuildReverbBenchmark, 150.0f));
    // A size that is no ratio of small integers takes the resampler's general path.
    repeatForMedian (benchmark::RegisterBenchmark ("rebuildReverb/48k/size123.4", rebuildReverbBenchmark, 123.4f));

    const auto ours = [] (const std::vector<double>& x) { return ekkora::resample (x, 32000.0 / 48000.0); };
    const auto soxr = [] (const std::vector<double>& x) { return soxrResample (x, 32000.0, 48000.0); };

    for (const bool whole : { false, true })
    {
        const std::string job = whole ? "reverb-build-size150" : "32k-to-48k";
        repeatForMedian (benchmark::RegisterBenchmark (("resample/ekkora/" + job).c_str(), resampleBenchmark<decltype (ours)>, ours, whole));
        repeatForMedian (benchmark::RegisterBenchmark (("resample/soxr-vhq/" + job).c_str(), resampleBenchmark<decltype (soxr)>, soxr, whole));
    }

    for (const bool linear : { false, true })
        for (const double rate : { 48000.0, 96000.0 })
            repeatForMedian (benchmark::RegisterBenchmark (
                (std::string ("rebuildEq/") + (linear ? "linear/" : "minimum/") + (rate > 50000.0 ? "96k" : "48k")).c_str(),
                rebuildEqBenchmark, linear, rate));

    repeatForMedian (benchmark::RegisterBenchmark ("loadBytes/48k", loadBytesBenchmark));
}

void releaseBuildBenchmarks()
{
    // Destroys the cached processors; main calls this before the framework shuts down.
    processors().clear();
}
