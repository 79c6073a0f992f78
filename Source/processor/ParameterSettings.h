#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <utility>

// Sets the parameter with the given ID from text in the parameter's own units: a number within its
// range ("35" for "mix", in percent), a choice by name or index ("1/4" or "5" for "division"), a
// switch as on/off, true/false or 1/0. On failure nothing changes and error holds one sentence.
// One --set argument of the tools, "id=value": split at its first "=", both sides trimmed. False, with
// one sentence in error, when there is no "=" or no id.
bool parseParameterSetting (const juce::String& text, std::pair<juce::String, juce::String>& setting, juce::String& error);

bool setParameterFromText (juce::AudioProcessorValueTreeState& state, const juce::String& id, const juce::String& text,
                           juce::String& error);
