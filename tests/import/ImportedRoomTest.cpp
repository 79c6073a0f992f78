// What an imported room holds and says: its audio as the file has it, the analysis, and the words that
// tell it from rooms the phone captured.

#include "ImportFixture.h"

#include "analysis/SyntheticResponses.h"
#include "rooms/ImpulseResponseFile.h"
#include "rooms/RoomGrade.h"

namespace
{
// A decay over noise in each channel, the channels unlike each other.
juce::AudioBuffer<float> decays (int channels, double rate, double seconds)
{
    juce::AudioBuffer<float> audio (channels, (int) (rate * seconds));

    for (int c = 0; c < channels; ++c)
    {
        const auto noise = synthetic::whiteNoise ((size_t) audio.getNumSamples(), (std::uint64_t) (40 + c));

        // RT60 0.6 s over a floor 78 dB down (the same noise read backwards).
        for (int i = 0; i < audio.getNumSamples(); ++i)
        {
            const double decay = std::pow (10.0, -3.0 * i / (0.6 * rate));
            const double floor = noise[(size_t) (audio.getNumSamples() - 1 - i)];
            audio.setSample (c, i, (float) (0.8 * noise[(size_t) i] * decay + 1e-4 * floor));
        }
    }

    return audio;
}

void expectSameAudio (const juce::AudioBuffer<float>& a, const juce::AudioBuffer<float>& b, float tolerance)
{
    ASSERT_EQ (a.getNumChannels(), b.getNumChannels());
    ASSERT_EQ (a.getNumSamples(), b.getNumSamples());

    for (int c = 0; c < a.getNumChannels(); ++c)
        for (int i = 0; i < a.getNumSamples(); ++i)
            ASSERT_NEAR (a.getSample (c, i), b.getSample (c, i), tolerance) << "channel " << c << ", frame " << i;
}

} // namespace

class ImportedRoom : public ImportFixture
{
};

TEST_F (ImportedRoom, SaysItWasMeasuredByEkkoraFromTheFile)
{
    const auto source = writeFloatWave ("Great Hall.wav", decays (2, 48000.0, 1.5), 48000.0);
    // February the 29th: the framework counts months from 0.
    source.setLastModificationTime (juce::Time (2024, 1, 29, 13, 45, 10, 500, false));
    const auto room = importAndRead (source);
    const auto json = metadataOf (room);

    EXPECT_EQ (room.name, "Great Hall");
    EXPECT_EQ (room.creator, "");
    EXPECT_EQ (room.type, "reverb");
    EXPECT_EQ (room.kind, "imported");
    EXPECT_FALSE (room.starter);
    EXPECT_EQ (room.credit, "Imported into Ekkora from Great Hall.wav.");
    EXPECT_EQ (room.grade, juce::String (roomGradeForInr (midBandInrOf (room))));
    EXPECT_EQ (json["created"].toString(), "2024-02-29T13:45:10Z");
    EXPECT_EQ (json["capture"]["method"].toString(), "file");
    EXPECT_EQ (json["version"].toString(), "1");

    const auto* bands = json["bands"].getArray();
    ASSERT_NE (bands, nullptr);
    ASSERT_EQ (bands->size(), 8);

    for (const auto& band : *bands)
    {
        EXPECT_EQ (band["status"].toString(), "analyzed");
        EXPECT_EQ (band["source"].toString(), "file");
    }

    EXPECT_GE (room.taps.size(), 1u);
    EXPECT_FALSE (room.tone.empty());
    EXPECT_NEAR (room.rt60Mid, 0.6, 0.05 * 0.6);
}

struct AudioCase
{
    const char* what;
    int channels;
    double rate;
    int bits;        // through the framework's WAVE writer; 32 is floating point
    bool aiff;
    float tolerance; // of the stored floats against the written audio
};

class ImportedAudio : public ImportFixture, public ::testing::WithParamInterface<AudioCase>
{
};

// Stored as 32-bit float at the file's rate, one or two channels: the first two of more.
TEST_P (ImportedAudio, KeepsTheFilesSamplesAndRateInFloat)
{
    const auto& c = GetParam();
    const auto audio = decays (c.channels, c.rate, 0.8);
    juce::WavAudioFormat wav;
    juce::AiffAudioFormat aiff;
    const auto source = c.aiff ? writeWith (aiff, "room.aiff", audio, c.rate, c.bits)
                               : writeWith (wav, "room.wav", audio, c.rate, c.bits);
    const auto room = importAndRead (source);

    EXPECT_EQ (room.sampleRate, c.rate);
    juce::AudioBuffer<float> firstTwo (juce::jmin (2, c.channels), audio.getNumSamples());

    for (int ch = 0; ch < firstTwo.getNumChannels(); ++ch)
        firstTwo.copyFrom (ch, 0, audio, ch, 0, audio.getNumSamples());

    expectSameAudio (room.audio, firstTwo, c.tolerance);

    // The canonical layout: IEEE float, 32 bits, as many channels as kept.
    const auto* bytes = static_cast<const uint8_t*> (room.fileBytes.getData());
    EXPECT_EQ (bytes[20], 3);
    EXPECT_EQ (bytes[22], firstTwo.getNumChannels());
    EXPECT_EQ (bytes[34], 32);
}

INSTANTIATE_TEST_SUITE_P (
    Formats, ImportedAudio,
    ::testing::Values (AudioCase { "mono float WAVE at 32 kHz", 1, 32000.0, 32, false, 0.0f },
                       AudioCase { "stereo 24-bit WAVE at 96 kHz", 2, 96000.0, 24, false, 1.0f / 8388608 },
                       AudioCase { "four-channel 16-bit WAVE at 44.1 kHz", 4, 44100.0, 16, false, 1.0f / 32768 },
                       AudioCase { "stereo 24-bit AIFF at 48 kHz", 2, 48000.0, 24, true, 1.0f / 8388608 },
                       AudioCase { "mono 16-bit AIFF at 22.05 kHz", 1, 22050.0, 16, true, 1.0f / 32768 }),
    [] (const auto& info) {
        return juce::String (info.param.what)
            .retainCharacters ("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789")
            .toStdString();
    });

// The analysis is of the audio, whatever the container: the same samples as WAVE and as AIFF make rooms
// that differ only in their credit.
TEST_F (ImportedRoom, AiffAndWaveOfTheSameAudioMeasureTheSame)
{
    const auto audio = decays (1, 48000.0, 1.0);
    juce::WavAudioFormat wav;
    juce::AiffAudioFormat aiff;
    const auto fromWave = importAndRead (writeWith (wav, "hall.wav", audio, 48000.0, 24));
    const auto fromAiff = importAndRead (writeWith (aiff, "hall.aif", audio, 48000.0, 24));

    expectSameAudio (fromWave.audio, fromAiff.audio, 0.0f);
    EXPECT_EQ (fromWave.rt60Mid, fromAiff.rt60Mid);
    EXPECT_EQ (fromWave.taps, fromAiff.taps);
    EXPECT_EQ (fromWave.tone, fromAiff.tone);
    EXPECT_EQ (fromWave.grade, fromAiff.grade);
}

// The naming rule of the library: the same file imported twice is one room; another file of that name
// is a second one beside it.
TEST_F (ImportedRoom, IsPlacedByTheLibrarysNamingRule)
{
    const auto source = writeFloatWave ("kitchen.wav", decays (1, 48000.0, 0.5), 48000.0);
    juce::File first, again, other;
    importAndRead (source, &first);
    importAndRead (source, &again);
    EXPECT_EQ (first, library.getChildFile ("kitchen.ekkora"));
    EXPECT_EQ (again, first);

    const auto otherFolder = folder.getChildFile ("other");
    ASSERT_TRUE (otherFolder.createDirectory().wasOk());
    const auto another = otherFolder.getChildFile ("kitchen.wav");
    juce::String error;
    ASSERT_TRUE (writeFloatWaveFile (another, decays (2, 44100.0, 0.5), 44100.0, error)) << error;
    importAndRead (another, &other);
    EXPECT_EQ (other, library.getChildFile ("kitchen 2.ekkora"));
    EXPECT_EQ (library.getNumberOfChildFiles (juce::File::findFiles), 2);
}

TEST (ImpulseResponseFileNames, AreWaveAndAiffInAnyCase)
{
    const std::pair<const char*, bool> cases[] = {
        { "a.wav", true }, { "a.WAV", true }, { "a.aif", true }, { "a.aiff", true }, { "a.AIFF", true },
        { "a.ekkora", false }, { "a.mp3", false }, { "a.flac", false }, { "wav", false }, { "a.wav.txt", false },
    };

    for (const auto& [name, accepted] : cases)
        EXPECT_EQ (hasImpulseResponseExtension (juce::File ("/rooms").getChildFile (name)), accepted) << name;
}
