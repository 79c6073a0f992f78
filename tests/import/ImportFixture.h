/*
 * Gives each import test a fresh temporary folder for its source files, with a Library subfolder
 * that imports write into, and deletes it all after the test. Tests write audio into the folder in
 * one of three ways: as float WAVE through the program's writer, through a framework format
 * writer, or as raw bytes. They then pass a file to importAndRead, which imports it into the
 * library, loads the room file the import named and parses it back into EkkoraData. The static
 * helpers read stored metadata and the mid-band INR from a parsed room, and build buffers from
 * plain sample vectors. Outside the fixture, starterRooms parses the compiled-in starters and
 * resampledAudio moves a room's first channel to another rate.
 */
#pragma once

#include "common/TempFolder.h"

#include "EkkoraStarter.h"
#include "WaveFiles.h"
#include "dsp/Resample.h"
#include "rooms/ImpulseResponseImport.h"
#include "rooms/RoomFile.h"
#include "rooms/StoredAnalysis.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <gtest/gtest.h>

#include <vector>

// A folder for impulse responses and a library inside it, and the ways tests make and read rooms.
class ImportFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A unique folder keeps concurrent or repeated tests apart; library is only named here,
        // since SetUp does not create that folder.
        folder = makeUniqueTempFolder ("ekkora-import");
        library = folder.getChildFile ("Library");
    }

    // Removes everything the test wrote, the library with it.
    void TearDown() override { folder.deleteRecursively(); }

    juce::File file (const juce::String& name) const { return folder.getChildFile (name); }

    juce::File writeFloatWave (const juce::String& name, const juce::AudioBuffer<float>& audio, double rate)
    {
        juce::String error;
        const auto wave = file (name);
        // A failed write fails the test without stopping it, so the file is returned either way.
        EXPECT_TRUE (writeFloatWaveFile (wave, audio, rate, error)) << error;
        return wave;
    }

    // Through the framework's own writer, in any format it writes: WAVE or AIFF, 8 to 32 bits.
    juce::File writeWith (juce::AudioFormat& format, const juce::String& name, const juce::AudioBuffer<float>& audio,
                          double rate, int bits)
    {
        const auto out = file (name);
        // The framework's file output stream writes on after an existing file's end, so an old
        // file is removed first.
        out.deleteFile();
        std::unique_ptr<juce::AudioFormatWriter> writer (
            format.createWriterFor (out.createOutputStream().release(), rate, (unsigned int) audio.getNumChannels(), bits, {}, 0));
        EXPECT_NE (writer, nullptr);

        // The check above does not stop the test, so this guard keeps a null writer from being
        // used.
        if (writer != nullptr)
            writer->writeFromAudioSampleBuffer (audio, 0, audio.getNumSamples());

        return out;
    }

    juce::File writeBytes (const juce::String& name, const std::string& bytes)
    {
        // An empty write would delete the file instead.
        const auto out = file (name);
        EXPECT_TRUE (bytes.empty() ? out.create().wasOk() : out.replaceWithData (bytes.data(), bytes.size()));
        return out;
    }

    // Imports into the library and reads the room back; fails the test when either step fails.
    EkkoraData importAndRead (const juce::File& source, juce::File* written = nullptr)
    {
        juce::File room;
        juce::String error;
        EkkoraData parsed;
        // On failure the steps go on: room stays unset, the load and parse fail, and their
        // expectations report it too.
        EXPECT_TRUE (importImpulseResponse (source, library, room, error)) << error;

        juce::MemoryBlock bytes;
        EXPECT_TRUE (room.loadFileAsData (bytes));
        EXPECT_TRUE (parseEkkora (bytes, parsed, error)) << error;

        // Lets a caller check where the library placed the room, as the naming tests do.
        if (written != nullptr)
            *written = room;

        return parsed;
    }

    static juce::var metadataOf (const EkkoraData& room) { return roomMetadataObject (room.fileBytes); }

    static double midBandInrOf (const EkkoraData& room)
    {
        // Reads the analysis stored in the room's metadata rather than measuring the audio again.
        return storedAnalysis (room, metadataOf (room)).inrMidDb;
    }

    // Each inner vector is one channel, and all must be at least as long as the first; at least
    // one channel is required, since front() is read.
    static juce::AudioBuffer<float> bufferOf (const std::vector<std::vector<double>>& channels)
    {
        juce::AudioBuffer<float> audio ((int) channels.size(), (int) channels.front().size());

        for (int c = 0; c < audio.getNumChannels(); ++c)
            for (int i = 0; i < audio.getNumSamples(); ++i)
                audio.setSample (c, i, (float) channels[(size_t) c][(size_t) i]);

        return audio;
    }

    // folder is unique per test; library is its Library child.
    juce::File folder, library;
};

// The starter rooms compiled into the program.
struct StarterRoom
{
    // The resource's original file name with its extension, such as kitchen.ekkora.
    juce::String fileName;
    EkkoraData room;
};

inline std::vector<StarterRoom> starterRooms()
{
    std::vector<StarterRoom> starters;

    // originalFilenames is indexed in step with namedResourceList, so each name matches its bytes.
    for (int i = 0; i < EkkoraStarter::namedResourceListSize; ++i)
    {
        int size = 0;
        const auto* data = EkkoraStarter::getNamedResource (EkkoraStarter::namedResourceList[i], size);
        StarterRoom starter { EkkoraStarter::originalFilenames[i], {} };
        juce::String error;
        parseEkkora (juce::MemoryBlock (data, (size_t) size), starter.room, error);
        starters.push_back (std::move (starter));
    }

    return starters;
}

// A room's first channel at another rate, through the program's resampler.
inline juce::AudioBuffer<float> resampledAudio (const EkkoraData& room, double rate)
{
    // Only channel 0 is read; any other channels are dropped.
    const auto* samples = room.audio.getReadPointer (0);
    // The ratio is the room's rate over the target rate: 48000 / 96000 gives 0.5 when doubling the
    // rate.
    const auto resampled = ekkora::resample ({ samples, samples + room.audio.getNumSamples() }, room.sampleRate / rate);
    juce::AudioBuffer<float> audio (1, (int) resampled.size());

    for (size_t i = 0; i < resampled.size(); ++i)
        audio.setSample (0, (int) i, (float) resampled[i]);

    return audio;
}
