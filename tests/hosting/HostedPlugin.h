#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <functional>
#include <ostream>
#include <memory>
#include <string>

// The built plug-ins, loaded through JUCE's own hosting classes as a DAW built on JUCE loads them.
// Everything here runs on the host's message thread (the test program's main thread) unless it says.
namespace hosting
{
enum class Format
{
    vst3,
    lv2
};

std::string formatName (Format);

// Names the format in test names and messages.
inline void PrintTo (Format format, std::ostream* stream) { *stream << formatName (format); }

// Puts the built LV2 bundle where JUCE's LV2 hosting looks (~/.lv2, with HOME a folder of the test's
// own) and gives the plug-ins a throw-away support folder. Call once, before anything else.
void prepareHostFolders (const juce::File& home);

// Loads the plug-in at 48 kHz with blocks of 512; on failure returns nullptr and says why in error.
std::unique_ptr<juce::AudioPluginInstance> loadPlugin (Format, juce::String& error);

// The hosted parameter whose name is given, or nullptr. Host's message thread: a VST3 answers for its
// parameters' names through its edit controller. The parameter found may then be set from any thread.
juce::AudioProcessorParameter* findParameter (juce::AudioPluginInstance&, const juce::String& name);

// Sets the named hosted parameter to a fraction of its range, as a user turning a knob does. Both
// formats map fractions linearly for the parameters without skew, choices and switches included ("Mode"
// at 0.5 is Delay).
void setNormalised (juce::AudioPluginInstance&, const juce::String& name, float fraction);

// Runs the host's message loop until done() holds or the time is up; returns done().
bool pumpMessagesUntil (const std::function<bool()>& done, int timeoutMilliseconds);
} // namespace hosting
