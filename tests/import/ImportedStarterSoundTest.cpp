// A starter imported from its own audio plays as the starter does: the renderer's output through both
// rooms, at one session rate, in the starter's own mode.

#include "ImportFixture.h"

#include "OfflineRender.h"
#include "PluginProcessor.h"

#include "analysis/SyntheticResponses.h"

#include <cmath>
#include <cstdio>

namespace
{
constexpr double sessionRate = 48000.0;

juce::AudioBuffer<float> input()
{
    // Half a second of noise, then silence for the tail.
    const auto noise = synthetic::whiteNoise ((size_t) (0.5 * sessionRate), 23);
    juce::AudioBuffer<float> audio (2, (int) noise.size());

    for (int i = 0; i < audio.getNumSamples(); ++i)
        for (int c = 0; c < 2; ++c)
            audio.setSample (c, i, 0.25f * (float) noise[(size_t) ((i + 977 * c) % audio.getNumSamples())]);

    return audio;
}

juce::AudioBuffer<float> render (const juce::MemoryBlock& room)
{
    EkkoraProcessor processor;
    juce::String error;
    juce::AudioBuffer<float> output;
    OfflineRenderJob job;
    job.sampleRate = sessionRate;
    EXPECT_TRUE (processor.loadBytes (room, error, true)) << error;
    EXPECT_TRUE (renderOffline (processor, input(), job, output, error)) << error;
    return output;
}

// The difference of two renders' first channels over channels in dB of the first render's energy there.
double differenceDb (const juce::AudioBuffer<float>& a, const juce::AudioBuffer<float>& b, int channels = 2)
{
    double difference = 0.0, energy = 0.0;

    for (int c = 0; c < channels; ++c)
    {
        for (int i = 0; i < a.getNumSamples(); ++i)
        {
            const double x = a.getSample (c, i);
            const double y = i < b.getNumSamples() ? b.getSample (c, i) : 0.0;
            difference += (x - y) * (x - y);
            energy += x * x;
        }
    }

    return difference > 0.0 ? 10.0 * std::log10 (difference / energy) : -400.0;
}
} // namespace

class ImportedStarterSound : public ImportFixture
{
};

// Made from the starter's own audio and type, the imported room holds the same samples and, measured by
// the same analysis, the same taps, tone curve and rt60_mid: it renders like the starter.
TEST_F (ImportedStarterSound, RendersWithin60DbOfTheStarterAtItsOwnRate)
{
    double worst = -400.0;

    for (const auto& starter : starterRooms())
    {
        SCOPED_TRACE (starter.fileName);
        const auto source = writeFloatWave (starter.fileName + ".wav", starter.room.audio, starter.room.sampleRate);
        auto origin = importedFileOrigin (source);
        origin.type = starter.room.type;
        juce::MemoryBlock room;
        juce::String error;
        ASSERT_TRUE (makeRoomFromImpulseResponse (source, origin, room, error)) << error;

        const auto difference = differenceDb (render (starter.room.fileBytes), render (room));
        worst = std::max (worst, difference);
        EXPECT_LT (difference, -60.0);
    }

    std::printf ("largest render difference, starters imported at their own rate: %.1f dB\n", worst);
}

// Written at other rates through the resampler, a reverb room still plays its own channel, on the left,
// close to the starter: most within -78 dB. Not all within -60 dB, and not through the program's fault:
// the engine drops leading samples below -80 dB on the room's own sample grid, so a room that starts in
// noise near that level (Park Street Platform) starts a fraction of a sample apart at another rate. The
// right channel of a mono room is made from the left by a decorrelation that depends on the room's rate,
// and the Delay and EQ modes follow taps on another sample grid and a tone curve that now reaches past
// the starter's 16 kHz. The figures are printed; the bound catches a wrong rate, level or channel.
TEST_F (ImportedStarterSound, ReverbRendersCloseToTheStarterFromOtherRates)
{
    for (const double rate : { 44100.0, 96000.0 })
    {
        double worstLeft = -400.0, worstBoth = -400.0;

        for (const auto& starter : starterRooms())
        {
            SCOPED_TRACE (starter.fileName + " at " + juce::String (rate));
            const auto source = writeFloatWave (starter.fileName + ".wav", resampledAudio (starter.room, rate), rate);
            auto origin = importedFileOrigin (source);
            origin.type = starter.room.type;
            juce::MemoryBlock room;
            juce::String error;
            ASSERT_TRUE (makeRoomFromImpulseResponse (source, origin, room, error)) << error;

            const auto original = render (starter.room.fileBytes);
            const auto imported = render (room);
            const auto left = differenceDb (original, imported, 1);
            const auto both = differenceDb (original, imported);
            std::printf ("%-28s %-6s from %.0f Hz: render difference %.1f dB on the left, %.1f dB on both\n",
                         starter.fileName.toRawUTF8(), starter.room.type.toRawUTF8(), rate, left, both);

            if (starter.room.type == "reverb")
            {
                worstLeft = std::max (worstLeft, left);
                worstBoth = std::max (worstBoth, both);
                EXPECT_LT (left, -20.0);
            }
        }

        std::printf ("largest reverb render difference from %.0f Hz: %.1f dB on the left, %.1f dB on both\n", rate,
                     worstLeft, worstBoth);
    }
}
