#pragma once

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_core/juce_core.h>

#include <utility>
#include <vector>

// One captured room as read from its file. Only parseEkkora fills it; everyone else reads it.
struct EkkoraData
{
    juce::AudioBuffer<float> audio;
    double sampleRate = 48000.0;
    juce::String name;
    juce::String creator;
    juce::String type;
    juce::String grade;
    bool starter = false;
    juce::String kind;
    juce::String credit;
    double rt60Mid = 0.0;
    std::vector<std::pair<double, double>> taps;
    std::vector<std::pair<double, double>> tone;
    juce::MemoryBlock fileBytes;
    bool valid = false;
};
