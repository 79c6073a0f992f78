/*
 * Drives the processor's reverb path through the signal-path harness and checks that the fully wet
 * output equals the input convolved with the response as asPlayed prepares it. It covers several
 * block sizes, pre-delay, and a mono bus layout. The fixture sets full mix and width with zero
 * tone and pre-delay, so the output is the wet signal alone. load posts a response to the reverb
 * mailbox and waits until settle reports the convolution holding the trimmed length.
 */
#include "SignalPathHarness.h"

using namespace harness;

namespace
{
// Residual energy over expected energy in dB, summed over expected.size() samples, so -90 means
// the error carries one billionth of the signal's energy.
double errorDb (const float* actual, const std::vector<double>& expected)
{
    double error = 0.0, energy = 0.0;

    for (size_t i = 0; i < expected.size(); ++i)
    {
        error += (actual[i] - expected[i]) * (actual[i] - expected[i]);
        energy += expected[i] * expected[i];
    }

    return 10.0 * std::log10 (error / energy);
}

// A decaying noise response whose channels start and end at different points, so that trimming has
// something to remove and the two channels stay distinguishable.
juce::AudioBuffer<float> roomResponse (int length, juce::int64 seed)
{
    auto response = noise (2, length, seed);

    for (int c = 0; c < 2; ++c)
        for (int i = 0; i < length; ++i)
            response.setSample (c, i, response.getSample (c, i) * (float) std::exp (-4.0 * i / length));

    response.clear (0, 0, 7);
    response.clear (1, 0, 4);
    response.clear (0, length - 20, 20);
    response.clear (1, length - 11, 11);
    response.setSample (1, 4, 1.0e-5f); // below -80 dB: trimmed away too
    return response;
}

// settle waits for this length, the left channel after asPlayed has trimmed the silent edges.
int trimmedLength (const juce::AudioBuffer<float>& response)
{
    return (int) asPlayed (response)[0].size();
}

class ReverbPath : public ::testing::Test
{
protected:
    EkkoraProcessor processor;

    void SetUp() override
    {
        setParameter (processor, "mode", 0.0f);
        setParameter (processor, "mix", 100.0f);
        setParameter (processor, "width", 100.0f);
        setParameter (processor, "tone", 0.0f);
        setParameter (processor, "predelay", 0.0f);
    }

    void load (const juce::AudioBuffer<float>& response)
    {
        post (processor.reverbMailbox, response);
        ASSERT_TRUE (settle (processor, processor.reverbConv, trimmedLength (response)));
    }
};
} // namespace

TEST_F (ReverbPath, WetSignalIsTheInputConvolvedWithTheNormalisedResponse)
{
    const auto response = roomResponse (3000, 11);
    const auto expectedResponse = asPlayed (response);
    processor.prepareToPlay (rate, 512);
    load (response);

    // Covers the prepared block size, one that does not divide it, and single-sample calls; the
    // 4000 samples of silence outlast the 3000-sample response, so no tail from the previous run
    // remains.
    for (int blockSize : { 512, 333, 1 })
    {
        SCOPED_TRACE (blockSize);
        renderSilence (processor, 4000);

        auto buffer = noise (2, 12000, 5 + blockSize);
        const auto input = buffer;
        render (processor, buffer, blockSize);

        for (int c = 0; c < 2; ++c)
            EXPECT_LT (errorDb (buffer.getReadPointer (c),
                                convolve (input.getReadPointer (c), 12000, expectedResponse[(size_t) c])),
                       -90.0)
                << "channel " << c;
    }
}

TEST_F (ReverbPath, PreDelayShiftsTheWetSignalBySampleCount)
{
    processor.prepareToPlay (rate, 512);
    load (roomResponse (2000, 3));

    const auto input = noise (2, 9600, 8);
    auto reference = input;
    // Rendered with zero pre-delay, this output becomes the expected wet signal that each delayed
    // run must match once shifted.
    render (processor, reference);

    // 10 ms does not divide the block size; 250 ms is the longest setting.
    for (auto [ms, samples] : { std::pair { 10.0f, 480 }, std::pair { 250.0f, 12000 } })
    {
        SCOPED_TRACE (ms);
        setParameter (processor, "predelay", ms);
        // 20000 silent samples outlast the longest pre-delay plus the 2000-sample response, so
        // nothing from earlier runs reaches the padded run.
        renderSilence (processor, 20000);

        // The extra samples of silence after the input give the delayed wet signal room to finish
        // inside the buffer.
        juce::AudioBuffer<float> padded (2, 9600 + samples);
        padded.clear();

        for (int c = 0; c < 2; ++c)
            padded.copyFrom (c, 0, input, c, 0, 9600);

        render (processor, padded);

        for (int c = 0; c < 2; ++c)
        {
            const auto* out = padded.getReadPointer (c);
            EXPECT_TRUE (std::all_of (out, out + samples, [] (float x) { return std::abs (x) < 1.0e-6f; }))
                << "silent until the pre-delay has passed";

            double worst = 0.0;

            for (int i = 0; i < 9600; ++i)
                worst = std::max (worst, (double) std::abs (out[i + samples] - reference.getSample (c, i)));

            EXPECT_LT (worst, 1.0e-5) << "channel " << c;
        }
    }
}

TEST_F (ReverbPath, MonoOutputProcessesChannelZeroOnly)
{
    juce::AudioProcessor::BusesLayout mono;
    mono.inputBuses.add (juce::AudioChannelSet::mono());
    mono.outputBuses.add (juce::AudioChannelSet::mono());
    ASSERT_TRUE (processor.setBusesLayout (mono));
    // On a stereo bus, width 0 would change the wet signal; with one channel it must leave channel
    // 0 matching the plain convolution.
    setParameter (processor, "width", 0.0f);
    processor.prepareToPlay (rate, 512);

    const auto response = roomResponse (3000, 21);
    load (response);

    auto buffer = noise (2, 6000, 4);
    const auto input = buffer;
    render (processor, buffer);

    EXPECT_LT (errorDb (buffer.getReadPointer (0), convolve (input.getReadPointer (0), 6000, asPlayed (response)[0])),
               -90.0)
        << "width has no effect on a single channel";
    // Channel 1 lies outside the mono bus, so the processor must pass it through bit for bit.
    EXPECT_TRUE (bitIdentical (buffer.getReadPointer (1), input.getReadPointer (1), 6000));
}
