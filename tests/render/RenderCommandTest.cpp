/*
 * Drives the offline render command end to end: RenderFixture's run invokes it with a list of
 * arguments, and the WAV it writes is read back and compared with what the input and parameters
 * predict. Failure cases check a non-zero exit, a single error line starting "ekkora-render: " and
 * no output file. Output cases check format and length with the tail, an exact dry copy at mix 0,
 * EQ latency compensation, tempo-synced echo placement and independence from the block size.
 * Separate tests cover prepareForOfflineRender without a room and finding starter rooms by name.
 */
#include "RenderFixture.h"

#include "OfflineRender.h"
#include "RenderCommand.h"
#include "StarterRooms.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <cmath>

namespace
{
// A file that can't be read comes back with no channels, a rate of 0 and 0 bits, so the checks on
// it fail.
struct Rendered
{
    juce::AudioBuffer<float> audio;
    double sampleRate = 0.0;
    unsigned int bitsPerSample = 0;
    bool floatingPoint = false;
};

Rendered readBack (const juce::File& file)
{
    Rendered result;
    juce::WavAudioFormat wav;
    // The reader takes ownership of the released stream, and the second argument has it deleted
    // even if opening fails, so neither path leaks it.
    std::unique_ptr<juce::AudioFormatReader> reader (wav.createReaderFor (file.createInputStream().release(), true));

    if (reader == nullptr)
        return result;

    result.audio.setSize ((int) reader->numChannels, (int) reader->lengthInSamples);
    // Both flags ask for the left and right channels, reading every channel the file has into the
    // buffer.
    reader->read (&result.audio, 0, (int) reader->lengthInSamples, 0, true, true);
    result.sampleRate = reader->sampleRate;
    result.bitsPerSample = reader->bitsPerSample;
    result.floatingPoint = reader->usesFloatingPointData;
    return result;
}

// True only for text with exactly one newline, at the end: "a\n" passes, while "a", "" and
// "a\nb\n" (first newline at 1, last index 3) fail.
bool isOneLine (const std::string& text)
{
    return ! text.empty() && text.back() == '\n' && text.find ('\n') == text.size() - 1;
}

// to is exclusive and is not clamped here, so callers must keep it within the buffer's length.
float peakOf (const juce::AudioBuffer<float>& audio, int from, int to)
{
    float peak = 0.0f;

    for (int c = 0; c < audio.getNumChannels(); ++c)
        for (int i = from; i < to; ++i)
            peak = std::max (peak, std::abs (audio.getSample (c, i)));

    return peak;
}
} // namespace

class RenderCommandFailure : public RenderFixture
{
};

// Every mistake a user can make ends the command with one readable line and no output file.
TEST_F (RenderCommandFailure, ExitsNonZeroWithOneLineNamingTheProblem)
{
    // 4800 samples of stereo noise, long enough for a valid render, so every failure below comes
    // from the argument under test.
    const auto input = writeInput ("in.wav", noise (2, 4800)).getFullPathName();
    const auto room = writeRoom ("hall.ekkora").getFullPathName();
    const auto output = file ("out.wav").getFullPathName();
    // Text under a .wav name, for the "isn't a WAVE file" case.
    file ("garbage.wav").replaceWithText ("not audio at all");
    // Three channels, for the mono-and-stereo-only case.
    writeInput ("three.wav", noise (3, 100));

    // Each expected text is a substring of the message, so "Ekkora" and "starter" need only appear
    // somewhere in it.
    const struct
    {
        juce::StringArray args;
        const char* expected;
    } cases[] = {
        { { file ("missing.wav").getFullPathName(), output, "--room", room }, "Couldn't open missing.wav." },
        { { file ("garbage.wav").getFullPathName(), output, "--room", room }, "garbage.wav isn't a WAVE file." },
        { { file ("three.wav").getFullPathName(), output, "--room", room }, "only mono and stereo files" },
        { { input, output, "--room", file ("nowhere.ekkora").getFullPathName() }, "Couldn't open nowhere.ekkora." },
        { { input, output, "--room", input }, "Ekkora" },
        { { input, output, "--starter", "no-such-room" }, "starter" },
        { { input, output, "--room", room, "--set", "bogus=1" }, "There is no parameter \"bogus\"; the parameters are mode, mix," },
        { { input, output, "--room", room, "--set", "mix=100.5" }, "mix must be between 0 and 100." },
        { { input, output, "--room", room, "--set", "predelay=-1" }, "predelay must be between 0 and 250." },
        { { input, output, "--room", room, "--set", "mix=loud" }, "mix needs a number, not \"loud\"." },
        { { input, output, "--room", room, "--set", "division=9" }, "division must be one of 1/16, 1/8T," },
        { { input, output, "--room", room, "--set", "sync=maybe" }, "sync must be on or off." },
        { { input, output, "--room", room, "--set", "mix" }, "--set needs id=value" },
        { { input, output, "--room", room, "--mode", "hall" }, "--mode must be reverb, delay or eq." },
        { { input, output, "--room", room, "--bpm", "400" }, "--bpm must be a tempo above 20 and below 400." },
        { { input, output, "--room", room, "--block", "0" }, "--block must be a whole number" },
        { { input, output, "--room", room, "--block" }, "--block needs a value." },
        { { input, output, "--room", room, "--loud" }, "Unknown option --loud." },
        { { input, "--room", room }, "Give one input and one output file." },
        { { input, output }, "Choose a room with --room" },
        { { input, output, "--room", room, "--starter", "kitchen" }, "either --room or --starter" },
        { { input, file ("no-folder/out.wav").getFullPathName(), "--room", room }, "Couldn't write" },
    };

    for (const auto& c : cases)
    {
        const auto outcome = run (c.args);
        SCOPED_TRACE (c.args.joinIntoString (" ").toStdString());
        EXPECT_NE (outcome.exitCode, 0);
        EXPECT_TRUE (isOneLine (outcome.errors)) << outcome.errors;
        // rfind from position 0 succeeds only at 0, so this checks that the message starts with
        // the prefix.
        EXPECT_EQ (outcome.errors.rfind ("ekkora-render: ", 0), 0u) << outcome.errors;
        EXPECT_NE (outcome.errors.find (c.expected), std::string::npos) << outcome.errors;
        // The output path is the same for every case, so this catches any case that left a file
        // behind.
        EXPECT_FALSE (file ("out.wav").exists());
    }
}

TEST (OfflineRender, RefusesToStartWithoutARoom)
{
    EkkoraProcessor processor;
    juce::String error;

    // Two channels and a default job; the missing room must be reported before anything else is
    // checked.
    EXPECT_FALSE (prepareForOfflineRender (processor, 2, {}, error));
    EXPECT_EQ (error, "No room is loaded.");
}

class RenderCommandOutput : public RenderFixture
{
};

// The output is 32-bit float stereo at the input's rate and holds the whole tail: 1.5 × the built
// response's length from its peak + 4.25 s. The room's 6400 samples at 32 kHz last 0.2 s; stretched
// to 150 % they become floor(6399 × 1.5) + 1 samples.
TEST_F (RenderCommandOutput, IsTheInputPlusTheTailAtTheInputRate)
{
    // At 48000 Hz the tail is (1.5 × 0.2 + 4.25) s = 4.55 s = 218400 samples, so the file holds
    // 248400. The tail is set in seconds, so it scales with the input rate: at 44100 Hz it is
    // 200655 samples.
    const auto room = writeRoom ("hall.ekkora").getFullPathName();
    const struct
    {
        double rate;
        int channels;
        const char* size;
        double tailSeconds;
    } cases[] = {
        { 48000.0, 2, "100", 1.5 * 0.2 + 4.25 },
        { 44100.0, 1, "100", 1.5 * 0.2 + 4.25 },
        { 48000.0, 2, "150", 1.5 * (9599.0 / 32000.0) + 4.25 },
    };

    // The 44100 Hz case has a mono input but still expects a stereo file.
    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.rate) + " Hz, size " + c.size);
        const int inputLength = 30000;
        const auto input = writeInput ("in.wav", noise (c.channels, inputLength), c.rate);
        const auto output = file ("out.wav");
        const auto outcome = run ({ input.getFullPathName(), output.getFullPathName(), "--room", room, "--set",
                                    juce::String ("size=") + c.size });
        // Stops this case before reading back a file that a failed run may not have written.
        ASSERT_EQ (outcome.exitCode, 0) << outcome.errors;
        EXPECT_TRUE (outcome.errors.empty()) << outcome.errors;

        const auto rendered = readBack (output);
        EXPECT_EQ (rendered.sampleRate, c.rate);
        EXPECT_EQ (rendered.audio.getNumChannels(), 2);
        EXPECT_EQ (rendered.bitsPerSample, 32u);
        EXPECT_TRUE (rendered.floatingPoint);
        // A tolerance of one sample allows for rounding seconds to samples; for size 150, 9599 /
        // 32000 s × 1.5 + 4.25 s is 225597.75 samples at 48000 Hz.
        EXPECT_NEAR (rendered.audio.getNumSamples(), inputLength + c.tailSeconds * c.rate, 1.0);
        // The reverb really rings on into the tail.
        EXPECT_GT (peakOf (rendered.audio, inputLength, inputLength + 2000), 1e-3f);
    }
}

TEST_F (RenderCommandOutput, MixZeroReproducesTheInputAndThenSilence)
{
    const auto room = writeRoom ("hall.ekkora").getFullPathName();

    for (const int channels : { 2, 1 })
    {
        SCOPED_TRACE (channels == 2 ? "stereo" : "mono");
        const auto original = noise (channels, 20000);
        const auto output = file ("out.wav");
        // With mix 0 the output must be the input exactly, whatever the predelay, and a mono input
        // must appear unchanged on both output channels.
        const auto outcome = run ({ writeInput ("in.wav", original).getFullPathName(), output.getFullPathName(), "--room",
                                    room, "--mode", "reverb", "--set", "mix=0", "--set", "predelay=120" });
        ASSERT_EQ (outcome.exitCode, 0) << outcome.errors;

        const auto rendered = readBack (output);
        ASSERT_EQ (rendered.audio.getNumChannels(), 2);
        ASSERT_GT (rendered.audio.getNumSamples(), original.getNumSamples());

        for (int c = 0; c < 2; ++c)
            for (int i = 0; i < original.getNumSamples(); ++i)
                ASSERT_EQ (rendered.audio.getSample (c, i), original.getSample (channels == 1 ? 0 : c, i)) << "channel " << c << ", sample " << i;

        // Compared with exact zero: beyond the input the dry signal ends and nothing wet may leak.
        EXPECT_EQ (peakOf (rendered.audio, original.getNumSamples(), rendered.audio.getNumSamples()), 0.0f);
    }
}

// The linear-phase EQ filter delays everything by half its length; the render renders past that
// latency and cuts it from the front, as a host compensates it, so a flat filter gives back the input.
TEST_F (RenderCommandOutput, LinesUpWithTheInputDespiteTheEqLatency)
{
    const auto original = noise (2, 20000);
    const auto output = file ("out.wav");
    // eqAmount 0 makes the linear-phase filter flat, so any difference above the tolerance would
    // come from unremoved latency.
    const auto outcome = run ({ writeInput ("in.wav", original).getFullPathName(), output.getFullPathName(), "--room",
                                writeRoom ("hall.ekkora").getFullPathName(), "--mode", "eq", "--set", "eqLinear=on",
                                "--set", "eqAmount=0" });
    ASSERT_EQ (outcome.exitCode, 0) << outcome.errors;

    const auto rendered = readBack (output);
    float worst = 0.0f;

    for (int c = 0; c < 2; ++c)
        for (int i = 0; i < original.getNumSamples(); ++i)
            worst = std::max (worst, std::abs (rendered.audio.getSample (c, i) - original.getSample (c, i)));

    EXPECT_LT (worst, 1e-3f);
}

// With "sync" on, a quarter note at the tempo of --bpm sets where the echo of an impulse lands.
TEST_F (RenderCommandOutput, HandsTheTempoToTheProcessorThroughThePlayHead)
{
    // A one-sample impulse on both channels, so the echo shows up as a single sample of the same
    // height.
    juce::AudioBuffer<float> click (2, 1000);
    click.clear();
    click.setSample (0, 0, 1.0f);
    click.setSample (1, 0, 1.0f);
    const auto input = writeInput ("in.wav", click).getFullPathName();
    const auto room = writeRoom ("hall.ekkora").getFullPathName();

    // A quarter note lasts 60 / bpm seconds, which at 48000 Hz is 48000 samples at 60 BPM and 0.4
    // s × 48000 = 19200 at 150 BPM.
    for (const auto& [bpm, echoAt] : { std::pair { "60", 48000 }, std::pair { "150", 19200 } })
    {
        SCOPED_TRACE (juce::String (bpm) + " BPM");
        const auto output = file ("out.wav");
        const auto outcome = run ({ input, output.getFullPathName(), "--room", room, "--mode", "delay", "--bpm", bpm,
                                    "--set", "sync=on", "--set", "division=1/4", "--set", "mix=100", "--set",
                                    "feedback=0", "--set", "room=0", "--block", "64" });
        ASSERT_EQ (outcome.exitCode, 0) << outcome.errors;

        const auto rendered = readBack (output);
        ASSERT_GT (rendered.audio.getNumSamples(), echoAt);
        EXPECT_NEAR (rendered.audio.getSample (0, echoAt), 1.0f, 1e-6f);
        EXPECT_LT (peakOf (rendered.audio, 0, echoAt), 1e-6f) << "an echo came early";
    }
}

// Convolution and delay lines must not depend on how the audio is cut into blocks.
TEST_F (RenderCommandOutput, DoesNotDependOnTheBlockSize)
{
    const auto input = writeInput ("in.wav", noise (2, 10000)).getFullPathName();
    // A delay-type room with two taps, used in both modes so that the reverb convolution and the
    // delay lines are each compared.
    const auto room = writeRoom ("hall.ekkora", R"("type":"delay","rt60_mid":0.2,"taps":[{"t":0.01,"g":0.8},{"t":0.02,"g":0.5}])").getFullPathName();
    std::vector<juce::AudioBuffer<float>> renders;

    for (const auto* mode : { "reverb", "delay" })
    {
        renders.clear();

        // 1000 is not a power of two and 4096 is larger than the others, so blocks fall at
        // different places in each render.
        for (const auto* block : { "512", "64", "1000", "4096" })
        {
            const auto output = file (juce::String ("out-") + block + ".wav");
            const auto outcome = run ({ input, output.getFullPathName(), "--room", room, "--mode", mode, "--block", block,
                                        "--set", "timeMs=30", "--set", "sync=off" });
            ASSERT_EQ (outcome.exitCode, 0) << outcome.errors;
            renders.push_back (readBack (output).audio);
        }

        // The 512-sample render is the reference, and the tolerance scales with its peak so it is
        // relative to the signal's level.
        const float level = peakOf (renders[0], 0, renders[0].getNumSamples());
        // Makes sure the renders carry sound, so that matching renders can't simply be silent.
        ASSERT_GT (level, 0.01f);

        for (size_t r = 1; r < renders.size(); ++r)
        {
            ASSERT_EQ (renders[r].getNumSamples(), renders[0].getNumSamples());
            float worst = 0.0f;

            for (int c = 0; c < 2; ++c)
                for (int i = 0; i < renders[0].getNumSamples(); ++i)
                    worst = std::max (worst, std::abs (renders[r].getSample (c, i) - renders[0].getSample (c, i)));

            EXPECT_LT (worst, 1e-4f * level) << mode << ", render " << r;
        }
    }
}

TEST (StarterRooms, AreFoundByFileNameOrRoomNameInAnyCase)
{
    // Skipped rather than failed when starterRoomNames() is empty.
    if (starterRoomNames().isEmpty())
        GTEST_SKIP() << "this build has no starter rooms";

    // The expectation inside records a failure but still returns the bytes, so the other
    // comparisons still run.
    const auto bytesOf = [] (const juce::String& name) {
        juce::MemoryBlock bytes;
        juce::String error;
        EXPECT_TRUE (findStarterRoom (name, bytes, error)) << name << ": " << error;
        return bytes;
    };

    const auto kitchen = bytesOf ("kitchen");
    EXPECT_GT (kitchen.getSize(), 1000u);

    // Case, a trailing ".ekkora" and surrounding spaces must all find the same bytes as "kitchen".
    for (const auto* name : { "Kitchen", "KITCHEN", "kitchen.ekkora", " kitchen " })
        EXPECT_EQ (bytesOf (name), kitchen) << name;

    EXPECT_EQ (bytesOf ("Concrete Stairwell"), bytesOf ("concrete-stairwell"));
    // A name that merely starts with "kitchen" must find a different room, so matching is not by
    // prefix.
    EXPECT_NE (bytesOf ("kitchen-pantry"), kitchen);

    juce::MemoryBlock bytes;
    juce::String error;
    // A partial name finds nothing, and the error must list the available names, including
    // "concrete-stairwell".
    EXPECT_FALSE (findStarterRoom ("kitch", bytes, error));
    EXPECT_TRUE (error.contains ("concrete-stairwell")) << error;
}
