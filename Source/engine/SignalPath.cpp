/*
 * Runs one audio block through the effect chain. processBlock drains the mailboxes, reads the host
 * tempo and copies a mono input to the right channel. In EQ mode it then only convolves in place
 * with the EQ response. In reverb and delay modes it first saves the dry signal, because the wet
 * path overwrites the buffer. It then renders predelay plus reverb convolution, or the multi-tap
 * echo blended with the room convolution, tilts the tone, and ends with width and the dry/wet mix.
 * The helpers read and update the processor's parameters and state directly.
 */
#include "InputGuard.h"
#include "PluginProcessor.h"
#include "TapDelay.h"
#include "ToneTilt.h"
#include "WidthMix.h"

#include <algorithm>
#include <cmath>

namespace
{
using Block = juce::dsp::AudioBlock<float>;
using Replacing = juce::dsp::ProcessContextReplacing<float>;

Block blockOf (juce::AudioBuffer<float>& buffer, int numChannels, int numSamples)
{
    return Block (buffer).getSubsetChannelBlock (0, (size_t) numChannels).getSubBlock (0, (size_t) numSamples);
}

void renderReverb (EkkoraProcessor& p, juce::AudioBuffer<float>& buffer, int numChannels, int numSamples)
{
    // Written so that a delay that is not a number reads as none instead of reaching the read position.
    const auto delay = (float) (p.predelayParam->load() * 0.001 * p.sessionRate);
    const auto longest = (float) p.predelayLine.getMaximumDelayInSamples();
    // Converts milliseconds to samples, 20 ms at 48000 Hz giving 960, capped at the line's longest
    // delay.
    p.predelayLine.setDelay (delay > 0.0f ? std::min (delay, longest) : 0.0f);

    for (int c = 0; c < numChannels; ++c)
    {
        auto* samples = buffer.getWritePointer (c);

        for (int i = 0; i < numSamples; ++i)
        {
            p.predelayLine.pushSample (c, samples[i]);
            samples[i] = p.predelayLine.popSample (c);
        }
    }

    auto block = blockOf (buffer, numChannels, numSamples);
    p.reverbConv.process (Replacing (block));
}

double delaySeconds (const EkkoraProcessor& p)
{
    return delayTimeSeconds (p.syncParam->load(), p.divisionParam->load(), p.timeMsParam->load(), p.hostBpm.load());
}

void blendRoom (EkkoraProcessor& p, juce::AudioBuffer<float>& buffer, int numChannels, int numSamples)
{
    // Turns "room" (0 … 100) into q, a 0 … 1 blend amount.
    const float q = p.roomParam->load() / 100.0f;

    // Compared in float, so that "room" at 0.1 (whose quotient rounds just above 0.001) counts as off.
    if (! p.roomReady || q <= 0.001f)
        return;

    for (int c = 0; c < numChannels; ++c)
        p.roomBuffer.copyFrom (c, 0, buffer, c, 0, numSamples);

    auto room = blockOf (p.roomBuffer, numChannels, numSamples);
    p.roomConv.process (Replacing (room));

    for (int c = 0; c < numChannels; ++c)
    {
        buffer.applyGain (c, 0, numSamples, 1.0f - q);
        // Lowers the echoes by q and raises the room by 1.5 q: room 40 gives 0.6 × echoes + 0.6 ×
        // room.
        buffer.addFrom (c, 0, p.roomBuffer, c, 0, numSamples, 1.5f * q);
    }
}

void renderDelay (EkkoraProcessor& p, juce::AudioBuffer<float>& buffer, int numChannels, int numSamples)
{
    const int length = p.delayBuffer.getNumSamples();
    const auto taps = snapshotTaps (p.tapLock, p.tapPos, p.tapGain, p.tapCount, delaySeconds (p), p.sessionRate,
                                    length);
    const float feedback = juce::jmin (0.95f, p.feedbackParam->load() / 100.0f);
    const float lowPass = feedbackLowPass (p.sessionRate);

    for (int c = 0; c < numChannels; ++c)
        runTapDelay (buffer.getWritePointer (c), numSamples, p.delayBuffer.getWritePointer (c), length, p.delayWrite,
                     p.feedbackState[c], taps, feedback, lowPass);

    // One write index serves every channel, so it moves once, after all channels; the 64-bit sum
    // cannot overflow before the modulo.
    p.delayWrite = (int) (((juce::int64) p.delayWrite + numSamples) % length);
    // The room convolution takes the echoes, not the dry input.
    blendRoom (p, buffer, numChannels, numSamples);
}

void applyTone (EkkoraProcessor& p, juce::AudioBuffer<float>& buffer, int numChannels, int numSamples)
{
    const float tone = p.toneParam->load();

    // Redesigns the shelves only when the tone moves; their state carries across the change.
    if (tone != p.lastTone)
    {
        designToneTilt (p.lowShelf, p.highShelf, tone, p.sessionRate);
        p.lastTone = tone;
    }

    // Leaves out the tilt within ±0.5; the shelves' state then stays as it was.
    if (std::abs (tone) > 0.5f)
        applyToneTilt (p.lowShelf, p.highShelf, buffer.getArrayOfWritePointers(), numChannels, numSamples);
}
} // namespace

void EkkoraProcessor::readHostTempo() noexcept
{
    auto* head = getPlayHead();

    if (head == nullptr)
        return;

    if (const auto position = head->getPosition())
        if (const auto bpm = position->getBpm())
            if (*bpm > 20.0 && *bpm < 400.0)
                hostBpm = *bpm;
}

void EkkoraProcessor::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&)
{
    juce::ScopedNoDenormals noDenormals;
    drainMailboxes();
    readHostTempo();

    const int numSamples = buffer.getNumSamples();
    const int inputs = getTotalNumInputChannels();
    const int outputs = getTotalNumOutputChannels();
    // At most two channels are processed, and never more than the buffer holds.
    const int channels = juce::jmin (outputs, 2, buffer.getNumChannels());

    // Copies a mono input into the right channel of a stereo output, so the wet path and the width
    // stage see two equal channels.
    if (numSamples > 0 && outputs >= 2 && inputs == 1 && ! buffer.hasBeenCleared())
        buffer.copyFrom (1, 0, buffer, 0, 0, numSamples);

    // Before the first prepareToPlay there is no scratch or delay memory to render into.
    if (numSamples > maxBlockSize || ! prepared)
        return;

    const auto mode = modeOfValue (modeParam->load());

    // EQ mode only convolves with the EQ response: no dry copy, tone, width or mix.
    if (mode == Mode::eq)
    {
        if (eqReady && channels > 0)
        {
            silenceUnplayableSamples (buffer, channels, numSamples);
            auto block = blockOf (buffer, channels, numSamples);
            eqConv.process (Replacing (block));
        }
        return;
    }

    // A mode whose response is not ready leaves the input as it is.
    if ((mode == Mode::reverb && ! reverbReady) || (mode == Mode::delay && ! roomLoaded))
        return;

    silenceUnplayableSamples (buffer, channels, numSamples);

    for (int c = 0; c < channels; ++c)
        dryBuffer.copyFrom (c, 0, buffer, c, 0, numSamples);

    if (mode == Mode::reverb)
        renderReverb (*this, buffer, channels, numSamples);
    else
        renderDelay (*this, buffer, channels, numSamples);

    applyTone (*this, buffer, channels, numSamples);

    // While smoothersStartFresh is set, the smoothers jump straight to the current width and mix
    // instead of ramping; clearing the flag makes this happen once.
    if (smoothersStartFresh.load (std::memory_order_relaxed))
    {
        widthSmooth.setCurrentAndTargetValue (widthParam->load() / 100.0f);
        mixSmooth.setCurrentAndTargetValue (mixParam->load() / 100.0f);
        smoothersStartFresh.store (false, std::memory_order_relaxed);
    }

    retarget (widthSmooth, widthParam->load() / 100.0f);
    retarget (mixSmooth, mixParam->load() / 100.0f);
    applyWidthAndMix (buffer, dryBuffer, channels, numSamples, widthSmooth, mixSmooth);
}
