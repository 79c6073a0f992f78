#pragma once

#include "CommandLine.h"

#include "dsp/ExponentialSweep.h"

#include <juce_audio_basics/juce_audio_basics.h>

// The sweep that the sweep and capture commands play, at -6 dBFS: headroom for the converters and
// the speaker, and the inverse filter takes the level out again.
constexpr float sweepPeak = 0.5f;

// The options that shape it.
juce::StringArray sweepOptionNames();

// The sweep from --rate, --seconds, --from and --to: defaults defaultRate, 10 s, 20 Hz, and 20 kHz or
// 0.45 of the rate when that is lower. Fails with one sentence for values that make no sweep.
bool sweepFromOptions (const CommandLine& line, double defaultRate, ekkora::SweepSettings& settings, juce::String& error);

// The sweep's samples at sweepPeak, one channel.
juce::AudioBuffer<float> sweepAudio (const ekkora::SweepSettings& settings);
