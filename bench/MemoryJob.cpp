// ekkora-memory-job input <file.wav> <seconds> | response <file.wav>
// Writes the two files of the peak-memory comparison: a stereo noise input at 48 kHz, and the reverb
// response that the processor builds from the longest starter at 48 kHz and size 150.
#include "BenchRoom.h"
#include "WaveFiles.h"

#include <juce_events/juce_events.h>

#include <iostream>

namespace
{
bool writeInput (const juce::File& file, double seconds, juce::String& error)
{
    juce::Random random (5);
    juce::AudioBuffer<float> audio (2, (int) (seconds * 48000.0));

    for (int c = 0; c < 2; ++c)
        for (int i = 0; i < audio.getNumSamples(); ++i)
            audio.setSample (c, i, 0.5f * (random.nextFloat() - 0.5f));

    return writeFloatWaveFile (file, audio, 48000.0, error);
}

bool writeResponse (const juce::File& file, juce::String& error)
{
    auto processor = preparedProcessor (0, 150.0f, 512);
    const auto responses = buildResponses (*processor);
    return writeFloatWaveFile (file, responses.reverb->buffer, responses.reverb->sampleRate, error);
}
} // namespace

int main (int argc, char** argv)
{
    const juce::ScopedJuceInitialiser_GUI juce;
    const juce::String what = argc > 2 ? argv[1] : "";
    const auto file = juce::File::getCurrentWorkingDirectory().getChildFile (argc > 2 ? argv[2] : "");
    juce::String error = "usage: ekkora-memory-job input <file.wav> <seconds> | response <file.wav>";
    bool ok = false;

    if (what == "input" && argc == 4)
        ok = writeInput (file, juce::String (argv[3]).getDoubleValue(), error);
    else if (what == "response" && argc == 3)
        ok = writeResponse (file, error);

    if (! ok)
        std::cerr << error << std::endl;

    return ok ? 0 : 1;
}
