#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <memory>

class Convproc;

// zita-convolver set up as the peer of one of the processor's engines: two inputs, two outputs, each
// output the convolution of its input with one channel of the response (a one-channel response
// serves both), partitions from the block size up to 8192.
class ZitaConvolver
{
public:
    ZitaConvolver (const juce::AudioBuffer<float>& response, int blockSize);
    ~ZitaConvolver();

    // Convolves exactly one block of blockSize samples in place, waiting for every partition.
    void process (juce::AudioBuffer<float>& block);

private:
    std::unique_ptr<Convproc> engine;
    int blockSize;
};
