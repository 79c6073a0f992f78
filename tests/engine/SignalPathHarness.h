#pragma once

#include "PluginProcessor.h"
#include "common/SetParameter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <complex>
#include <cstring>
#include <optional>
#include <thread>
#include <vector>

// Drives the processor the way a host does, block by block, and feeds it rooms the way the room build
// does: finished responses posted to the mailboxes, taps written under tapLock.
namespace harness
{
constexpr double rate = 48000.0;
constexpr double twoPi = 6.283185307179586;

using ::setParameter;

// Delay mode with nothing around the echoes: full wet, no feedback, no room blend, flat tone, unit width.
inline void useBareDelay (EkkoraProcessor& processor)
{
    setParameter (processor, "mode", 1.0f);
    setParameter (processor, "mix", 100.0f);
    setParameter (processor, "width", 100.0f);
    setParameter (processor, "tone", 0.0f);
    setParameter (processor, "feedback", 0.0f);
    setParameter (processor, "room", 0.0f);
}

// The Delay mode plays once a room is loaded; its taps are set by the test itself.
inline void startDelay (EkkoraProcessor& processor)
{
    processor.prepareToPlay (rate, 512);
    processor.roomLoaded = true;
}

inline void post (IRMailbox& mailbox, const juce::AudioBuffer<float>& response, double sampleRate = rate)
{
    auto* record = new PendingIR();
    record->buffer = response;
    record->sampleRate = sampleRate;
    mailbox.post (record);
}

inline void setTaps (EkkoraProcessor& processor, const std::vector<std::pair<float, float>>& positionsAndGains)
{
    const juce::SpinLock::ScopedLockType lock (processor.tapLock);
    processor.tapCount = (int) positionsAndGains.size();

    for (size_t i = 0; i < positionsAndGains.size(); ++i)
    {
        processor.tapPos[i] = positionsAndGains[i].first;
        processor.tapGain[i] = positionsAndGains[i].second;
    }
}

// Runs `buffer` through the processor in blocks of blockSize, in place.
inline void render (EkkoraProcessor& processor, juce::AudioBuffer<float>& buffer, int blockSize = 512)
{
    juce::MidiBuffer midi;

    for (int start = 0; start < buffer.getNumSamples(); start += blockSize)
    {
        const int n = juce::jmin (blockSize, buffer.getNumSamples() - start);
        juce::AudioBuffer<float> block (buffer.getArrayOfWritePointers(), buffer.getNumChannels(), start, n);
        processor.processBlock (block, midi);
    }
}

inline void renderSilence (EkkoraProcessor& processor, int numSamples, int channels = 2)
{
    juce::AudioBuffer<float> silence (channels, numSamples);
    silence.clear();
    render (processor, silence);
}

// An engine crossfades to a new response (after a warm-up of at most 0.2 s, then 50 ms). Plays silence
// until `engine` runs a response of expectedSize samples, then lets the change and any tail die away,
// so that what follows hears the new response alone.
inline bool settle (EkkoraProcessor& processor, RoomConvolution& engine, int expectedSize)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds (10);

    while (engine.getCurrentIRSize() != expectedSize)
    {
        if (std::chrono::steady_clock::now() > deadline)
            return false;

        renderSilence (processor, 512);
    }

    renderSilence (processor, (int) (rate * 0.3) + expectedSize);
    return true;
}

inline juce::AudioBuffer<float> noise (int channels, int samples, juce::int64 seed, float level = 1.0f)
{
    juce::Random random (seed);
    juce::AudioBuffer<float> buffer (channels, samples);

    for (int c = 0; c < channels; ++c)
        for (int i = 0; i < samples; ++i)
            buffer.setSample (c, i, level * (random.nextFloat() * 2.0f - 1.0f));

    return buffer;
}

inline juce::AudioBuffer<float> sine (int channels, int samples, double hz, float level = 0.5f)
{
    juce::AudioBuffer<float> buffer (channels, samples);

    for (int c = 0; c < channels; ++c)
        for (int i = 0; i < samples; ++i)
            buffer.setSample (c, i, level * (float) std::sin (twoPi * hz * i / rate));

    return buffer;
}

inline juce::AudioBuffer<float> impulse (int channels, int samples, int at = 0)
{
    juce::AudioBuffer<float> buffer (channels, samples);
    buffer.clear();

    for (int c = 0; c < channels; ++c)
        buffer.setSample (c, at, 1.0f);

    return buffer;
}

// Amplitude of the component at `hz` in samples [start, start + length), by correlation with a complex
// exponential; exact for a steady sine when the window holds whole periods.
inline double amplitudeAt (const float* samples, int start, int length, double hz)
{
    std::complex<double> sum;

    for (int i = start; i < start + length; ++i)
        sum += (double) samples[i] * std::polar (1.0, -twoPi * hz * i / rate);

    return 2.0 * std::abs (sum) / length;
}

// The largest step between neighbouring samples in [start, end).
inline float largestJump (const float* samples, int start, int end)
{
    float jump = 0.0f;

    for (int i = juce::jmax (1, start); i < end; ++i)
        jump = juce::jmax (jump, std::abs (samples[i] - samples[i - 1]));

    return jump;
}

using Channels = std::vector<std::vector<double>>;

// A response as the engines are documented to play it. Trimming drops the leading and trailing samples
// that lie below -80 dB in every channel; normalising scales all channels by
// 0.125 / sqrt(energy of the strongest channel).
inline Channels asPlayed (const juce::AudioBuffer<float>& response, bool trim = true)
{
    const double threshold = std::pow (10.0, -80.0 / 20.0);
    const int n = response.getNumSamples();
    int first = trim ? n : 0, last = trim ? -1 : n - 1;

    for (int c = 0; c < response.getNumChannels() && trim; ++c)
        for (int i = 0; i < n; ++i)
            if (std::abs (response.getSample (c, i)) >= threshold)
            {
                first = std::min (first, i);
                last = std::max (last, i);
            }

    Channels out ((size_t) response.getNumChannels());
    double strongest = 0.0;

    for (int c = 0; c < response.getNumChannels(); ++c)
    {
        double energy = 0.0;

        for (int i = first; i <= last; ++i)
        {
            out[(size_t) c].push_back (response.getSample (c, i));
            energy += out[(size_t) c].back() * out[(size_t) c].back();
        }

        strongest = std::max (strongest, energy);
    }

    for (auto& channel : out)
        for (auto& x : channel)
            x *= 0.125 / std::sqrt (strongest);

    return out;
}

// The oracle for every convolution: the direct sum, in double.
inline std::vector<double> convolve (const float* x, int length, const std::vector<double>& h)
{
    std::vector<double> y ((size_t) length, 0.0);

    for (int i = 0; i < length; ++i)
        for (size_t k = 0; k < h.size() && k <= (size_t) i; ++k)
            y[(size_t) i] += h[k] * x[(size_t) i - k];

    return y;
}

inline bool bitIdentical (const float* a, const float* b, int length)
{
    return std::memcmp (a, b, sizeof (float) * (size_t) length) == 0;
}
} // namespace harness

namespace harness
{
// A host play head that reports a fixed tempo, or none at all.
struct TempoHead : juce::AudioPlayHead
{
    juce::Optional<double> bpm;

    juce::Optional<PositionInfo> getPosition() const override
    {
        PositionInfo info;

        if (bpm)
            info.setBpm (*bpm);

        return info;
    }
};
} // namespace harness
