/*
 * Handles each block on the audio thread: takes up waiting responses, reads the host tempo, and
 * sends the audio through the engine its mode selects.
 */
#include "PluginProcessor.h"

void EkkoraProcessor::readHostTempo() noexcept
{
    auto* playHead = getPlayHead();

    // Without a play head, or with a tempo outside 20 … 400 BPM, hostBpm keeps its last value (120
    // at start).
    if (playHead == nullptr)
        return;

    if (const auto position = playHead->getPosition())
        if (const auto bpm = position->getBpm())
            if (*bpm > 20.0 && *bpm < 400.0)
                hostBpm = *bpm;
}

void EkkoraProcessor::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&)
{
    juce::ScopedNoDenormals noDenormals;
    // Drained first, so a response posted since the last block is used from this one.
    drainMailboxes();
    readHostTempo();

    const int numSamples = buffer.getNumSamples();
    const int inputs = getTotalNumInputChannels();
    const int outputs = getTotalNumOutputChannels();

    // A mono input is copied to the second output, so both sides carry the signal.
    if (numSamples > 0 && outputs >= 2 && inputs == 1 && ! buffer.hasBeenCleared())
        buffer.copyFrom (1, 0, buffer, 0, 0, numSamples);

    // A block longer than the prepared size passes through unprocessed.
    if (numSamples > maxBlockSize)
        return;

    const int mode = juce::roundToInt (modeParam->load());

    if (mode == 2)
    {
        // Mode 2 filters in place on at most two channels; until its response arrives the block
        // passes through dry.
        if (eqReady)
        {
            auto block = juce::dsp::AudioBlock<float> (buffer)
                             .getSubsetChannelBlock (0, (size_t) juce::jmin (outputs, 2))
                             .getSubBlock (0, (size_t) numSamples);
            eqConv.process (juce::dsp::ProcessContextReplacing<float> (block));
        }
        return;
    }

    if ((mode == 0 && ! reverbReady) || (mode != 0 && ! roomLoaded))
        return;
}
