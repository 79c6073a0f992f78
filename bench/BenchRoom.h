#pragma once

#include "OfflineRender.h"
#include "PluginProcessor.h"

#include <memory>

// The room every engine benchmark uses: the longest starter, the one that costs the most to build
// and to play.
juce::MemoryBlock longestStarterBytes();
juce::String longestStarterName();

// A processor with the longest starter loaded in the given mode and "size", prepared for 48 kHz (or
// the given rate) and blocks of blockSize, every engine holding its response.
std::unique_ptr<EkkoraProcessor> preparedProcessor (int mode, float size, int blockSize, double sampleRate = 48000.0);

// The responses the processor's build posts for its three engines, taken from the mailboxes.
struct BuiltResponses
{
    std::unique_ptr<PendingIR> reverb, room, eq;
};

BuiltResponses buildResponses (EkkoraProcessor& processor);

void setParameter (EkkoraProcessor& processor, const char* id, float value);
