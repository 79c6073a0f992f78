/*
 * Pins down the processor's fixed facts and its prepare step. These cover the bus layouts it
 * accepts and its name, MIDI flags, single program, tail length and timer. The tests also check
 * the buffer sizes prepareToPlay allocates for a rate and block size, and that the mix and width
 * smoothers start at their values with no ramp. Before any room loads, audio in every mode must
 * pass through bit for bit, and a mono input must fill both outputs.
 */
#include "PluginProcessor.h"

#include <gtest/gtest.h>

namespace
{
using Set = juce::AudioChannelSet;

// One input bus and one output bus, the shape checkBusesLayoutSupported is asked about.
juce::AudioProcessor::BusesLayout layoutOf (const Set& in, const Set& out)
{
    juce::AudioProcessor::BusesLayout layout;
    layout.inputBuses.add (in);
    layout.outputBuses.add (out);
    return layout;
}

// Seeded, so every run and every case sees the same samples.
juce::AudioBuffer<float> noise (int channels, int samples, juce::int64 seed)
{
    juce::Random random (seed);
    juce::AudioBuffer<float> buffer (channels, samples);

    for (int c = 0; c < channels; ++c)
        for (int i = 0; i < samples; ++i)
            buffer.setSample (c, i, random.nextFloat() * 2.0f - 1.0f);

    return buffer;
}

// Compares raw bytes, so a change in even the last bit of one sample fails, which == on floats
// could miss for signed zeros.
bool identical (const juce::AudioBuffer<float>& a, const juce::AudioBuffer<float>& b)
{
    if (a.getNumChannels() != b.getNumChannels() || a.getNumSamples() != b.getNumSamples())
        return false;

    for (int c = 0; c < a.getNumChannels(); ++c)
        if (std::memcmp (a.getReadPointer (c), b.getReadPointer (c), sizeof (float) * (size_t) a.getNumSamples()) != 0)
            return false;

    return true;
}
} // namespace

TEST (ProcessorBuses, AcceptsMonoAndStereoPairsButNeverNarrowsOrWidens)
{
    EkkoraProcessor processor;
    const struct
    {
        Set in, out;
        bool supported;
    } cases[] = {
        { Set::mono(), Set::stereo(), true },   { Set::stereo(), Set::stereo(), true },
        { Set::mono(), Set::mono(), true },     { Set::stereo(), Set::mono(), false },
        { Set::disabled(), Set::stereo(), false }, { Set::create5point1(), Set::create5point1(), false },
        { Set::stereo(), Set::create5point1(), false },
    };

    // Accepted: mono or stereo in, with stereo out or matching mono out. Rejected: stereo to mono,
    // a disabled input and any surround set.
    for (const auto& c : cases)
        EXPECT_EQ (processor.checkBusesLayoutSupported (layoutOf (c.in, c.out)), c.supported)
            << c.in.getDescription() << " -> " << c.out.getDescription();

    // With no layout set, the processor is stereo in and stereo out.
    EXPECT_EQ (processor.getTotalNumInputChannels(), 2);
    EXPECT_EQ (processor.getTotalNumOutputChannels(), 2);
}

TEST (ProcessorBasics, NameMidiProgramsAndTailBeforeAnyRoom)
{
    EkkoraProcessor processor;
    EXPECT_EQ (processor.getName(), "Ekkora");
    EXPECT_FALSE (processor.acceptsMidi() || processor.producesMidi() || processor.isMidiEffect());
    EXPECT_TRUE (processor.hasEditor());
    EXPECT_EQ (processor.getNumPrograms(), 1);
    EXPECT_EQ (processor.getCurrentProgram(), 0);
    EXPECT_TRUE (processor.getProgramName (0).isEmpty());
    // The tail is 4.25 s even before a room loads.
    EXPECT_DOUBLE_EQ (processor.getTailLengthSeconds(), 4.25);
    EXPECT_TRUE (processor.isTimerRunning());
    EXPECT_EQ (processor.getTimerInterval(), 66);
}

TEST (ProcessorPrepare, SizesItsMemoryForTheRateAndBlock)
{
    EkkoraProcessor processor;

    processor.prepareToPlay (96000.0, 256);
    EXPECT_TRUE (processor.prepared);
    EXPECT_EQ (processor.sessionRate, 96000.0);
    EXPECT_EQ (processor.maxBlockSize, 256);
    EXPECT_EQ (processor.delayBuffer.getNumChannels(), 2);
    // 816000 / 96000 = 8.5 s per channel. At 44.1 kHz below, 374850 / 44100 is also 8.5 s, so the
    // delay memory scales with the rate.
    EXPECT_EQ (processor.delayBuffer.getNumSamples(), 816000);
    // 28802 = 0.3 s at 96 kHz (28800) plus two samples.
    EXPECT_EQ (processor.predelayLine.getMaximumDelayInSamples(), 28802);
    // The dry buffer holds exactly one block of the prepared size.
    EXPECT_EQ (processor.dryBuffer.getNumSamples(), 256);
    EXPECT_EQ (processor.roomBuffer.getNumChannels(), 2);

    processor.prepareToPlay (44100.0, 0);
    // A block size of 0 is raised to 1, so buffers never get zero length.
    EXPECT_EQ (processor.maxBlockSize, 1);
    EXPECT_EQ (processor.delayBuffer.getNumSamples(), 374850);
    // Prepare resets lastTone to this value as well.
    EXPECT_EQ (processor.lastTone, 1.0e9f);
}

TEST (ProcessorPrepare, SmoothersStartAtTheCurrentMixAndWidthWithoutARamp)
{
    EkkoraProcessor processor;
    auto* mix = processor.apvts.getParameter ("mix");
    mix->setValueNotifyingHost (mix->convertTo0to1 (80.0f));

    processor.prepareToPlay (48000.0, 512);
    // The mix parameter is in percent, but the smoother holds a fraction: 80% becomes 0.8.
    EXPECT_FLOAT_EQ (processor.mixSmooth.getCurrentValue(), 0.8f);
    EXPECT_FALSE (processor.mixSmooth.isSmoothing());
    EXPECT_FLOAT_EQ (processor.widthSmooth.getCurrentValue(), 1.0f);

    // The ramp is 50 ms: 2400 steps at 48 kHz.
    processor.mixSmooth.setTargetValue (0.0f);
    // After 2399 of the 2400 steps the ramp is still running; the 2400th ends it.
    processor.mixSmooth.skip (2399);
    EXPECT_TRUE (processor.mixSmooth.isSmoothing());
    processor.mixSmooth.skip (1);
    EXPECT_FALSE (processor.mixSmooth.isSmoothing());
}

TEST (ProcessorAudio, PassesAudioThroughUnchangedUntilARoomLoads)
{
    EkkoraProcessor processor;
    processor.prepareToPlay (48000.0, 512);
    juce::MidiBuffer midi;

    for (int mode = 0; mode < 3; ++mode)
    {
        auto* p = processor.apvts.getParameter ("mode");
        p->setValueNotifyingHost (p->convertTo0to1 ((float) mode));

        // Includes a 700-sample block, larger than the 512 prepared, and a 1-sample block.
        for (int blockSize : { 1, 64, 512, 700 })
        {
            auto buffer = noise (2, blockSize, mode * 1000 + blockSize);
            const auto input = buffer;
            processor.processBlock (buffer, midi);
            EXPECT_TRUE (identical (buffer, input)) << "mode " << mode << ", block " << blockSize;
        }
    }
}

TEST (ProcessorAudio, MonoInputFillsBothOutputs)
{
    EkkoraProcessor processor;
    ASSERT_TRUE (processor.setBusesLayout (layoutOf (Set::mono(), Set::stereo())));
    processor.prepareToPlay (48000.0, 512);
    juce::MidiBuffer midi;

    auto buffer = noise (2, 256, 7);
    // Only channel 0 carries the mono signal; after processing, channel 1 must equal it byte for
    // byte.
    buffer.clear (1, 0, 256);
    processor.processBlock (buffer, midi);

    EXPECT_EQ (std::memcmp (buffer.getReadPointer (0), buffer.getReadPointer (1), 256 * sizeof (float)), 0);
}
