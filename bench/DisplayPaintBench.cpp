#include "PluginProcessor.h"
#include "editor/Display.h"

#include <benchmark/benchmark.h>

#include <cmath>

// One paint of the room display at its size in the editor, per mode. The editor repaints it up to 20
// times a second in Delay and EQ, and nothing is cached between paints, so this is its whole cost.
// Registers itself; needs the framework initialised by the benchmark program's main.
namespace
{
constexpr int displayWidth = 664;
constexpr int displayHeight = 266;

const char* const modeNames[] = { "reverb", "delay", "eq" };

// Room facts of the size a real room publishes: a 300-point decay, eight taps, a dense tone curve.
EkkoraProcessor::View typicalRoom()
{
    EkkoraProcessor::View facts;
    facts.hasRoom = true;
    facts.grade = "A";
    facts.rt60 = 1.85;
    facts.irSeconds = 2.6;

    for (int i = 0; i < 300; ++i)
    {
        const auto t = facts.irSeconds * i / 299.0;
        facts.decayCurve.push_back ((float) juce::jmax (-90.0, -60.0 * t / facts.rt60 + std::sin (t * 30.0)));
    }

    for (int i = 0; i < 8; ++i)
        facts.taps.push_back ({ 0.004 + 0.0013 * i, 1.0 / (1.0 + 0.4 * i) });

    for (double hertz = 15.0; hertz < 24000.0; hertz *= 1.02)
        facts.tone.push_back ({ hertz, 6.0 * std::sin (std::log (hertz) * 1.3) });

    return facts;
}

void displayPaint (benchmark::State& state, int mode)
{
    EkkoraProcessor processor;
    auto* modeParameter = processor.apvts.getParameter ("mode");
    modeParameter->setValueNotifyingHost (modeParameter->convertTo0to1 ((float) mode));

    Display display (processor);
    display.setSize (displayWidth, displayHeight);
    display.view = typicalRoom();

    juce::Image image (juce::Image::ARGB, displayWidth, displayHeight, true, juce::SoftwareImageType());

    for (auto _ : state)
    {
        juce::Graphics g (image);
        display.paintEntireComponent (g, true);
        benchmark::ClobberMemory();
    }

    state.counters["paints_per_s"] = benchmark::Counter ((double) state.iterations(), benchmark::Counter::kIsRate);
}

[[maybe_unused]] const bool registered = []
{
    for (int mode = 0; mode < 3; ++mode)
        benchmark::RegisterBenchmark ((std::string ("DisplayPaint/") + modeNames[mode]).c_str(), displayPaint, mode)
            ->Unit (benchmark::kMicrosecond);
    return true;
}();
} // namespace
