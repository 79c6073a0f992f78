/*
 * Gives each render test its own temporary folder: SetUp creates it and TearDown deletes it with
 * everything inside. The helpers write files into that folder, so they can only be used once SetUp
 * has run. writeRoom builds a room file from a seeded, decaying noise impulse. writeInput writes
 * float WAVE audio. run calls runRenderCommand and returns its exit code together with the text it
 * wrote to its error stream.
 */
#pragma once

#include "common/TempFolder.h"
#include "rooms/RoomBytes.h"

#include "RenderCommand.h"
#include "WaveFiles.h"

#include <gtest/gtest.h>

#include <sstream>

// A temporary folder with an input WAVE file and a small room file, and a way to run the command.
class RenderFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        folder = makeUniqueTempFolder ("ekkora-render");
        // A fatal failure in SetUp skips the test body, so no test runs against a folder that does
        // not exist.
        ASSERT_TRUE (folder.createDirectory());
    }

    void TearDown() override { folder.deleteRecursively(); }

    juce::File file (const juce::String& name) const { return folder.getChildFile (name); }

    // A decaying noise burst of 0.2 s at 32 kHz, with the given JSON members after the name.
    juce::File writeRoom (const juce::String& name, const std::string& members = R"("type":"reverb","rt60_mid":0.2)")
    {
        // The fixed seed makes every room written by this fixture hold the same bytes.
        juce::Random random (7);
        std::vector<float> samples (6400);

        // The first sample is 1.0 and the rest are noise within ±0.3. Everything is shaped by
        // exp(-i/900), so sample 900 is scaled by about 0.37 and the last, 6399, by about 0.0008.
        for (size_t i = 0; i < samples.size(); ++i)
            samples[i] = (i == 0 ? 1.0f : 0.3f * (random.nextFloat() * 2.0f - 1.0f)) * std::exp (-(float) i / 900.0f);

        const auto bytes = roombytes::canonicalRoom (roombytes::minimalJson (members), samples);
        auto room = file (name);
        room.replaceWithData (bytes.data(), bytes.size());
        return room;
    }

    juce::File writeInput (const juce::String& name, const juce::AudioBuffer<float>& audio, double rate = 48000.0)
    {
        auto wave = file (name);
        juce::String error;
        // ASSERT cannot be used here because gtest only allows it in void functions. A failed
        // write is recorded, and the path is still returned.
        EXPECT_TRUE (writeFloatWaveFile (wave, audio, rate, error)) << error;
        return wave;
    }

    static juce::AudioBuffer<float> noise (int channels, int samples)
    {
        // With seed 11 the noise repeats from run to run, and each value lies in [-0.5, 0.5)
        // because nextFloat gives [0, 1).
        juce::Random random (11);
        juce::AudioBuffer<float> audio (channels, samples);

        for (int c = 0; c < channels; ++c)
            for (int i = 0; i < samples; ++i)
                audio.setSample (c, i, random.nextFloat() - 0.5f);

        return audio;
    }

    struct Outcome
    {
        int exitCode;
        std::string errors;
    };

    Outcome run (const juce::StringArray& args)
    {
        std::ostringstream errors;
        const int code = runRenderCommand (args, errors);
        return { code, errors.str() };
    }

    juce::File folder;
};
