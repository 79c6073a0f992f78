#pragma once

#include "dsp/ConvolutionFilter.h"
#include "dsp/PartitionedConvolver.h"

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_dsp/juce_dsp.h>

#include <memory>
#include <vector>

// How an engine takes the responses it is given.
struct ResponseSettings
{
    bool stereo = true;     // a second channel of the response plays on the second audio channel
    bool trim = false;      // leading and trailing samples below -80 dB in every channel are dropped
    bool normalise = false; // scaled to 0.125 / √(energy of the strongest channel)
};

// An impulse response made ready to play at one session rate: channels chosen, trimmed, resampled
// and normalised as its engine wants, cut into spectra, with the streaming state for two channels.
// Built on the message thread; played and reset on the audio thread without allocating.
class PreparedResponse
{
public:
    // Message thread.
    PreparedResponse (const juce::AudioBuffer<float>& response, double responseRate, const ResponseSettings& settings,
                      double sessionRate, int maximumBlockSize);

    // Samples per channel of the response as played.
    int size() const noexcept { return length; }

    // Where the response's strongest sample lies (at most 0.2 s in): a response that replaces
    // another runs this long on the live input before it is faded in, so that the input's sudden start
    // has passed its main peak. A linear-phase filter's peak sits in its middle; a new engine faded
    // in from its first sample would click there.
    int onsetDelay() const noexcept { return onset; }

    // Audio thread: convolves the first one or two channels of block in place.
    void process (juce::dsp::AudioBlock<float> block) noexcept;

    // Audio thread: forgets past input.
    void reset() noexcept;

    // Audio thread: keeps the audio the response was made from, so that it is freed with the response
    // on the message thread rather than with its record. A move: nothing is allocated or freed.
    void keepSource (juce::AudioBuffer<float>&& audio) noexcept { source = std::move (audio); }

private:
    int length = 0;
    int onset = 0;
    juce::AudioBuffer<float> source;
    std::vector<std::unique_ptr<ekkora::ConvolutionFilter>> filters;
    std::vector<std::unique_ptr<ekkora::PartitionedConvolver>> channels;
};
