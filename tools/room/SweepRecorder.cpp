/*
 * A device callback that plays a sweep while it records the inputs in lock step. One atomic
 * position counts samples from the start. Each block plays whatever part of the sweep falls inside
 * it, then silence, and copies the inputs into the preallocated buffer until the buffer is full.
 * Other threads poll progress, completion and a peak meter through atomics, and read the recording
 * only after it finishes.
 */
#include "SweepRecorder.h"

// Only a reference to the sweep is kept, so the caller's buffer must outlive the recorder. The
// input channels are clamped to 1..2.
SweepRecorder::SweepRecorder (const juce::AudioBuffer<float>& sweepToPlay, int tailSamples, int inputChannels)
    : sweep (sweepToPlay), recorded (juce::jlimit (1, 2, inputChannels), sweepToPlay.getNumSamples() + tailSamples)
{
    // The buffer is cleared so that channels the device never fills, or fills with null inputs,
    // read as silence.
    recorded.clear();
}

void SweepRecorder::audioDeviceIOCallbackWithContext (const float* const* inputs, int numInputs, float* const* outputs,
                                                      int numOutputs, int numSamples,
                                                      const juce::AudioIODeviceCallbackContext&)
{
    const int start = position.load();
    // count is how much of this block still fits: 512-sample blocks with 100 samples left give
    // 100, and 0 once the buffer is full.
    const int count = juce::jlimit (0, numSamples, recorded.getNumSamples() - start);
    // played is the part of count still inside the sweep; once start passes the sweep's end it is
    // 0.
    const int played = juce::jlimit (0, count, sweep.getNumSamples() - start);
    // Starting from the stored peak lets it build up across callbacks until takeInputPeak resets
    // it.
    float peak = inputPeak.load();

    for (int c = 0; c < numOutputs; ++c)
    {
        if (outputs[c] == nullptr)
            continue;

        // Each output is cleared for the whole block first, so the tail and anything past count
        // are silent.
        juce::FloatVectorOperations::clear (outputs[c], numSamples);

        if (played > 0)
            juce::FloatVectorOperations::copy (outputs[c], sweep.getReadPointer (0, start), played);
    }

    // Inputs beyond the recorded channel count are ignored.
    for (int c = 0; c < juce::jmin (numInputs, recorded.getNumChannels()); ++c)
    {
        if (inputs[c] == nullptr || count == 0)
            continue;

        recorded.copyFrom (c, start, inputs[c], count);
        // The larger of the maximum and the negated minimum is the block's absolute peak.
        peak = juce::jmax (peak, juce::FloatVectorOperations::findMaximum (inputs[c], count),
                           -juce::FloatVectorOperations::findMinimum (inputs[c], count));
    }

    inputPeak.store (peak);
    // position advances only after the copy, so a thread that sees isFinished sees the filled
    // buffer.
    position.store (start + count);
}

double SweepRecorder::fractionDone() const
{
    return (double) position.load() / (double) recorded.getNumSamples();
}

bool SweepRecorder::isFinished() const
{
    return position.load() >= recorded.getNumSamples();
}

float SweepRecorder::takeInputPeak()
{
    // Reads the peak and resets it to 0 in one atomic step.
    return inputPeak.exchange (0.0f);
}
