#include "BenchRoom.h"
#include "EngineBenchmarks.h"
#include "engine/InputGuard.h"
#include "ZitaConvolver.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <ctime>
#include <numeric>
#include <map>
#include <vector>

namespace
{
constexpr double rate = 48000.0;
constexpr float size = 150.0f;

const char* const modeNames[] = { "reverb", "delay", "eq" };

juce::AudioBuffer<float> noiseBlock (int blockSize)
{
    juce::Random random (3);
    juce::AudioBuffer<float> block (2, blockSize);

    for (int c = 0; c < 2; ++c)
        for (int i = 0; i < blockSize; ++i)
            block.setSample (c, i, random.nextFloat() - 0.5f);

    return block;
}

// Benchmarks are called several times while the iteration count is found; the processors are
// built once per mode and block size.
std::map<std::pair<int, int>, std::unique_ptr<EkkoraProcessor>>& processors()
{
    static std::map<std::pair<int, int>, std::unique_ptr<EkkoraProcessor>> cache;
    return cache;
}

EkkoraProcessor& processorFor (int mode, int blockSize)
{
    auto& slot = processors()[{ mode, blockSize }];

    if (slot == nullptr)
        slot = preparedProcessor (mode, size, blockSize, rate);

    return *slot;
}

void countAudio (benchmark::State& state, int blockSize)
{
    // CPU time over audio time: the fraction of one core the job keeps busy in real time.
    state.counters["cpu_per_audio_s"] = benchmark::Counter ((double) state.iterations() * blockSize / rate,
                                                            benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// The same noise scaled into the denormal range, where a processor that does not flush them
// can take many times longer per sample.
juce::AudioBuffer<float> denormalBlock (int blockSize)
{
    auto block = noiseBlock (blockSize);
    block.applyGain (1.0e-39f);
    return block;
}

void processBlockBenchmark (benchmark::State& state, int mode, int blockSize, bool denormal)
{
    auto& processor = processorFor (mode, blockSize);
    const auto source = denormal ? denormalBlock (blockSize) : noiseBlock (blockSize);
    juce::AudioBuffer<float> block (2, blockSize);
    juce::MidiBuffer midi;

    for (auto _ : state)
    {
        block.makeCopyOf (source, true);
        processor.processBlock (block, midi);
        benchmark::DoNotOptimize (block.getReadPointer (0));
    }

    countAudio (state, blockSize);
}

// The slowest blocks of 20 s of audio, as shares of the time a block lasts in real time. The
// convolver's later stages run when their own, longer blocks complete, so some blocks carry several
// times the average work; a share near 1 would be a dropout. Measured in the thread's own CPU time,
// so that the machine taking the core away for a while does not count as ours.
double threadSeconds()
{
    timespec now {};
    clock_gettime (CLOCK_THREAD_CPUTIME_ID, &now);
    return (double) now.tv_sec + 1.0e-9 * (double) now.tv_nsec;
}

void longestBlockBenchmark (benchmark::State& state, int mode, int blockSize)
{
    auto& processor = processorFor (mode, blockSize);
    const auto source = noiseBlock (blockSize);
    juce::AudioBuffer<float> block (2, blockSize);
    juce::MidiBuffer midi;
    std::vector<double> seconds ((size_t) (20.0 * rate / blockSize));

    for (auto _ : state)
    {
        for (auto& taken : seconds)
        {
            block.makeCopyOf (source, true);
            const double start = threadSeconds();
            processor.processBlock (block, midi);
            taken = threadSeconds() - start;
        }
    }

    std::sort (seconds.begin(), seconds.end());
    const double period = blockSize / rate;
    state.counters["longest_share"] = seconds.back() / period;
    state.counters["p999_share"] = seconds[(size_t) (0.999 * (double) (seconds.size() - 1))] / period;
    state.counters["mean_share"] = std::accumulate (seconds.begin(), seconds.end(), 0.0) / (double) seconds.size() / period;
}

// zita-convolver on the response that the mode's engine plays: the reverb response, the early room
// response of the delay mode, the EQ filter.
std::map<std::pair<int, int>, std::unique_ptr<ZitaConvolver>>& zitaConvolvers()
{
    static std::map<std::pair<int, int>, std::unique_ptr<ZitaConvolver>> cache;
    return cache;
}

ZitaConvolver& zitaFor (int mode, int blockSize)
{
    auto& slot = zitaConvolvers()[{ mode, blockSize }];

    if (slot == nullptr)
    {
        const auto responses = buildResponses (processorFor (mode, blockSize));
        const auto& response = mode == 0 ? responses.reverb : mode == 1 ? responses.room : responses.eq;
        slot = std::make_unique<ZitaConvolver> (response->buffer, blockSize);
    }

    return *slot;
}

// What the audio thread spends on keeping NaNs and infinities out of its state, per clean block.
void inputGuardBenchmark (benchmark::State& state, int blockSize)
{
    auto block = noiseBlock (blockSize);

    for (auto _ : state)
    {
        silenceUnplayableSamples (block, 2, blockSize);
        benchmark::DoNotOptimize (block.getReadPointer (0));
    }

    countAudio (state, blockSize);
}

void zitaBenchmark (benchmark::State& state, int mode, int blockSize)
{
    auto& zita = zitaFor (mode, blockSize);
    const auto source = noiseBlock (blockSize);
    juce::AudioBuffer<float> block (2, blockSize);

    for (auto _ : state)
    {
        block.makeCopyOf (source, true);
        zita.process (block);
        benchmark::DoNotOptimize (block.getReadPointer (0));
    }

    countAudio (state, blockSize);
}
} // namespace

void registerEngineBenchmarks()
{
    for (int mode = 0; mode < 3; ++mode)
    {
        for (const int blockSize : { 512, 64 })
        {
            const auto suffix = std::string (modeNames[mode]) + "/" + std::to_string (blockSize);

            // Process CPU time, so that zita's partition threads are counted too.
            for (auto* benchmark : { benchmark::RegisterBenchmark (("processBlock/" + suffix).c_str(), processBlockBenchmark, mode, blockSize, false),
                                     benchmark::RegisterBenchmark (("processBlockDenormalInput/" + suffix).c_str(), processBlockBenchmark, mode, blockSize, true),
                                     benchmark::RegisterBenchmark (("zita/" + suffix).c_str(), zitaBenchmark, mode, blockSize) })
                benchmark->MeasureProcessCPUTime()->MinTime (0.5)->Repetitions (5)->ReportAggregatesOnly (true)->Unit (benchmark::kMicrosecond);

            benchmark::RegisterBenchmark (("longestBlock/" + suffix).c_str(), longestBlockBenchmark, mode, blockSize)
                ->Iterations (1)->Repetitions (3)->ReportAggregatesOnly (true)->Unit (benchmark::kMillisecond);
        }
    }

    for (const int blockSize : { 512, 64 })
        benchmark::RegisterBenchmark (("inputGuard/" + std::to_string (blockSize)).c_str(), inputGuardBenchmark, blockSize)
            ->MinTime (0.5)->Repetitions (5)->ReportAggregatesOnly (true)->Unit (benchmark::kNanosecond);
}

void releaseEngineBenchmarks()
{
    zitaConvolvers().clear();
    processors().clear();
}
