/*
 * Reads the sweep options into SweepSettings with their defaults and ranges, leaves the check of
 * the combination to the dsp, and renders the sweep as one float channel at sweepPeak.
 */
#include "SweepOptions.h"

juce::StringArray sweepOptionNames()
{
    return { "--rate", "--seconds", "--from", "--to" };
}

bool sweepFromOptions (const CommandLine& line, double defaultRate, ekkora::SweepSettings& settings, juce::String& error)
{
    // --rate must be read first because the default --to depends on it; at 44100 Hz the default is
    // min(20000, 19845) = 19845 Hz.
    if (! numberOption (line, "--rate", defaultRate, 8000.0, 768000.0, settings.sampleRate, error)
        || ! numberOption (line, "--seconds", 10.0, 0.5, 60.0, settings.seconds, error)
        || ! numberOption (line, "--from", 20.0, 1.0, 384000.0, settings.fromHz, error)
        || ! numberOption (line, "--to", juce::jmin (20000.0, 0.45 * settings.sampleRate), 1.0, 384000.0, settings.toHz, error))
        return false;

    // Each option is range-checked on its own; the combination goes to sweepSettingsProblem, and
    // an empty text from it means success.
    error = ekkora::sweepSettingsProblem (settings);
    return error.isEmpty();
}

juce::AudioBuffer<float> sweepAudio (const ekkora::SweepSettings& settings)
{
    const auto sweep = ekkora::exponentialSweep (settings);
    juce::AudioBuffer<float> audio (1, (int) sweep.size());

    for (size_t i = 0; i < sweep.size(); ++i)
        audio.setSample (0, (int) i, sweepPeak * (float) sweep[i]);

    return audio;
}
