// AIFF audio through the guarded reader: what real files hold reads exactly, and hostile files get a
// named refusal or the frames really present, never a crash, a hang or memory sized by a number in the file.

#include "AiffBytes.h"

#include "rooms/AiffAudio.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <gtest/gtest.h>

#include <limits>

using namespace aiffbytes;

namespace
{
struct Decoded
{
    AudioFault fault;
    DecodedAudio audio;
};

// Wraps the string's bytes as unsigned bytes and passes longestSeconds as the caller's length
// limit. Tests that use the default of 0 expect no tooLong fault, even where COMM claims 1000000
// frames.
Decoded decode (const std::string& bytes, double longestSeconds = 0.0)
{
    Decoded decoded;
    decoded.fault = decodeAiffAudio ({ reinterpret_cast<const uint8_t*> (bytes.data()), bytes.size() }, { longestSeconds },
                                     decoded.audio);
    return decoded;
}

// Faults are compared by name, so a failing EXPECT_EQ prints readable names rather than enum
// numbers. Any value the switch does not list prints as "?".
std::string faultName (AudioFault fault)
{
    switch (fault)
    {
        case AudioFault::none: return "none";
        case AudioFault::unreadable: return "unreadable";
        case AudioFault::sampleFormat: return "sampleFormat";
        case AudioFault::sampleRate: return "sampleRate";
        case AudioFault::noFrames: return "noFrames";
        case AudioFault::tooLong: return "tooLong";
        case AudioFault::notFinite: return "notFinite";
    }

    return "?";
}

// What the framework's own AIFF writer makes of the audio.
std::string writtenByTheFramework (const juce::AudioBuffer<float>& audio, double rate, int bits)
{
    juce::MemoryBlock block;
    {
        // The writer owns the memory stream and finishes the file when it is destroyed at the
        // closing brace. The block is copied out only after that, so the header it reads is
        // complete.
        juce::AiffAudioFormat aiff;
        std::unique_ptr<juce::AudioFormatWriter> writer (
            aiff.createWriterFor (new juce::MemoryOutputStream (block, false), rate, (unsigned int) audio.getNumChannels(), bits, {}, 0));
        writer->writeFromAudioSampleBuffer (audio, 0, audio.getNumSamples());
    }
    return { static_cast<const char*> (block.getData()), block.getSize() };
}

// Each channel gets its own frequency, 0.01 × (c + 1) radians per sample, so a swapped channel
// would fail the comparison. The 0.5 amplitude keeps 16-bit samples from clipping.
juce::AudioBuffer<float> sine (int channels, int frames)
{
    juce::AudioBuffer<float> audio (channels, frames);

    for (int c = 0; c < channels; ++c)
        for (int i = 0; i < frames; ++i)
            audio.setSample (c, i, 0.5f * std::sin (0.01f * (float) (i * (c + 1))));

    return audio;
}
} // namespace

TEST (AiffAudio, ReadsWhatTheFrameworksWriterWrites)
{
    struct Case
    {
        int channels, bits;
        double rate;
        float tolerance;
    };

    // Each tolerance is one step of the sample size: 1/32768 for 16 bits and 2^-23 for 24 bits.
    // The four-channel case checks that channelsInFile reports 4 while the decoded buffer keeps
    // only two channels.
    for (const auto& c : { Case { 1, 16, 44100, 1.0f / 32768 }, Case { 2, 24, 96000, 1.0f / 8388608 }, Case { 4, 16, 48000, 1.0f / 32768 } })
    {
        SCOPED_TRACE (std::to_string (c.channels) + " channels, " + std::to_string (c.bits) + " bits");
        const auto audio = sine (c.channels, 3000);
        const auto decoded = decode (writtenByTheFramework (audio, c.rate, c.bits));
        ASSERT_EQ (decoded.fault, AudioFault::none);
        EXPECT_EQ (decoded.audio.sampleRate, c.rate);
        EXPECT_EQ (decoded.audio.channelsInFile, c.channels);
        EXPECT_EQ (decoded.audio.bitsPerSample, c.bits);
        ASSERT_EQ (decoded.audio.audio.getNumChannels(), juce::jmin (2, c.channels));
        ASSERT_EQ (decoded.audio.audio.getNumSamples(), 3000);

        // Only the channels the decoder kept are compared, which means the first two of the
        // four-channel file.
        for (int ch = 0; ch < decoded.audio.audio.getNumChannels(); ++ch)
            for (int i = 0; i < 3000; ++i)
                ASSERT_NEAR (decoded.audio.audio.getSample (ch, i), audio.getSample (ch, i), c.tolerance) << ch << ", " << i;
    }
}

TEST (AiffAudio, ReadsAiffCInEitherByteOrderAndInFloatingPoint)
{
    // The ramp alternates in sign and grows by 250 per sample: 100, -350, 600, and so on up to
    // -9850 at index 39.
    const auto samples = pcmRamp (40);
    const std::vector<float> floats { 0.25f, -0.5f, 0.125f, 1.0f };

    // "NONE" is big-endian integer PCM, "sowt" is the same samples little-endian, and "fl32" is
    // 32-bit float. All three use the AIFC form type.
    const auto bigEndian = decode (form (commC (1, 40, 16, 48000, "NONE") + ssnd (pcm16 (samples)), "AIFC"));
    const auto littleEndian = decode (form (commC (1, 40, 16, 48000, "sowt") + ssnd (pcm16LittleEndian (samples)), "AIFC"));
    const auto floating = decode (form (commC (1, 4, 32, 48000, "fl32") + ssnd (float32 (floats)), "AIFC"));

    for (const auto* decoded : { &bigEndian, &littleEndian })
    {
        ASSERT_EQ (decoded->fault, AudioFault::none);
        ASSERT_EQ (decoded->audio.audio.getNumSamples(), 40);

        for (int i = 0; i < 40; ++i)
            EXPECT_EQ (decoded->audio.audio.getSample (0, i), (float) samples[(size_t) i] / 32768.0f);
    }

    ASSERT_EQ (floating.fault, AudioFault::none);
    EXPECT_TRUE (floating.audio.floatingPoint);

    for (int i = 0; i < 4; ++i)
        EXPECT_EQ (floating.audio.audio.getSample (0, i), floats[(size_t) i]);
}

struct HostileAiff
{
    const char* what;
    std::string bytes;
    AudioFault fault;
    // Checked only when the expected fault is none.
    int frames; // when the fault is none
};

// gtest uses this to name a failing parameter by its description instead of dumping its bytes.
void PrintTo (const HostileAiff& c, std::ostream* os)
{
    *os << c.what;
}

class HostileAiffFile : public ::testing::TestWithParam<HostileAiff>
{
};

TEST_P (HostileAiffFile, IsRefusedForItsReasonOrReadsOnlyWhatItHolds)
{
    const auto& c = GetParam();
    const auto decoded = decode (c.bytes);
    EXPECT_EQ (faultName (decoded.fault), faultName (c.fault));

    if (c.fault == AudioFault::none)
        EXPECT_EQ (decoded.audio.audio.getNumSamples(), c.frames);
}

namespace
{
// Ten mono 16-bit frames, which is 20 bytes of sample data.
const auto ten = pcm16 (pcmRamp (10));

// A MARK chunk that holds only a marker count and none of the markers it claims.
std::string marks (uint16_t count)
{
    return chunk ("MARK", be16 (count));
}
} // namespace

// These cases fix the reader's rules: chunks may come in any order. Frame counts in COMM and sizes
// in SSND or FORM larger than the data present give the frames actually there. A count of
// 0x80000000 counts as no frames. Channels of -1 become 65535 through the 16-bit cast. An INST
// declaring about 4 GB makes the file unreadable before COMM, but after SSND leaves the ten frames
// readable.
INSTANTIATE_TEST_SUITE_P (
    Cases, HostileAiffFile,
    ::testing::Values (
        HostileAiff { "well formed", form (comm (1, 10, 16, 48000) + ssnd (ten)), AudioFault::none, 10 },
        HostileAiff { "eleven bytes", form ("").substr (0, 11), AudioFault::unreadable, 0 },
        HostileAiff { "not AIFF inside FORM", form (comm (1, 10, 16, 48000) + ssnd (ten), "8SVX"), AudioFault::unreadable, 0 },
        HostileAiff { "no COMM", form (ssnd (ten)), AudioFault::unreadable, 0 },
        HostileAiff { "no SSND", form (comm (1, 10, 16, 48000)), AudioFault::unreadable, 0 },
        HostileAiff { "COMM cut short", form (chunk ("COMM", common (1, 10, 16, 48000).substr (0, 12)) + ssnd (ten)),
                      AudioFault::unreadable, 0 },
        HostileAiff { "SSND before COMM", form (ssnd (ten) + comm (1, 10, 16, 48000)), AudioFault::none, 10 },
        HostileAiff { "COMM claims more frames than SSND holds", form (comm (1, 1000000, 16, 48000) + ssnd (ten)),
                      AudioFault::none, 10 },
        HostileAiff { "SSND declares more than the file holds",
                      form (comm (1, 1000, 16, 48000) + chunkDeclaring ("SSND", 0x7ffffff0, be32 (0) + be32 (0) + ten)),
                      AudioFault::none, 10 },
        HostileAiff { "SSND offset past its chunk", form (comm (1, 10, 16, 48000) + chunk ("SSND", be32 (4000) + be32 (0) + ten)),
                      AudioFault::unreadable, 0 },
        HostileAiff { "no frames", form (comm (1, 0, 16, 48000) + ssnd ("")), AudioFault::noFrames, 0 },
        HostileAiff { "a negative frame count", form (comm (1, 0x80000000u, 16, 48000) + ssnd (ten)), AudioFault::noFrames, 0 },
        HostileAiff { "no channels", form (comm (0, 10, 16, 48000) + ssnd (ten)), AudioFault::sampleFormat, 0 },
        HostileAiff { "65535 channels", form (comm (-1, 10, 16, 48000) + ssnd (ten)), AudioFault::sampleFormat, 0 },
        HostileAiff { "2000 channels", form (comm (2000, 1, 16, 48000) + ssnd (std::string (4000, '\0'))), AudioFault::sampleFormat, 0 },
        HostileAiff { "12-bit samples", form (comm (1, 10, 12, 48000) + ssnd (ten)), AudioFault::sampleFormat, 0 },
        HostileAiff { "64-bit floating point", form (commC (1, 2, 64, 48000, "fl64") + ssnd (std::string (16, '\0')), "AIFC"),
                      AudioFault::sampleFormat, 0 },
        HostileAiff { "compressed", form (commC (1, 10, 16, 48000, "ima4") + ssnd (ten), "AIFC"), AudioFault::sampleFormat, 0 },
        HostileAiff { "1 Hz", form (comm (1, 10, 16, 1) + ssnd (ten)), AudioFault::sampleRate, 0 },
        HostileAiff { "1 MHz", form (comm (1, 10, 16, 1e6) + ssnd (ten)), AudioFault::sampleRate, 0 },
        HostileAiff { "0 Hz", form (comm (1, 10, 16, 0) + ssnd (ten)), AudioFault::sampleRate, 0 },
        HostileAiff { "NaN samples", form (commC (1, 2, 32, 48000, "fl32") + ssnd (float32 ({ 0.5f, std::nanf ("") })), "AIFC"),
                      AudioFault::notFinite, 0 },
        HostileAiff { "infinite samples",
                      form (commC (1, 2, 32, 48000, "fl32") + ssnd (float32 ({ std::numeric_limits<float>::infinity(), 0.5f })), "AIFC"),
                      AudioFault::notFinite, 0 },
        // The framework's reader would allocate the declared length of an INST chunk and loop over the
        // declared count of markers and comments; none of them reaches it.
        HostileAiff { "INST declaring 4 GB", form (chunkDeclaring ("INST", 0xfffffff0u, "") + comm (1, 10, 16, 48000) + ssnd (ten)),
                      AudioFault::unreadable, 0 },
        HostileAiff { "INST declaring 4 GB after the sound",
                      form (comm (1, 10, 16, 48000) + ssnd (ten) + chunkDeclaring ("INST", 0xfffffff0u, "")), AudioFault::none, 10 },
        HostileAiff { "thousands of MARK chunks of 65535 markers",
                      form (comm (1, 10, 16, 48000) + [] {
                          // 5000 chunks of 10 bytes each, about 50 KB in all, together declaring
                          // 327,675,000 markers.
                          std::string many;
                          for (int i = 0; i < 5000; ++i)
                              many += marks (65535);
                          return many;
                      }() + ssnd (ten)),
                      AudioFault::none, 10 },
        HostileAiff { "COMT of 65535 comments", form (chunk ("COMT", be16 (65535)) + comm (1, 10, 16, 48000) + ssnd (ten)),
                      AudioFault::none, 10 },
        HostileAiff { "FORM size beyond the file", "FORM" + be32 (0x7fffffff) + "AIFF" + comm (1, 10, 16, 48000) + ssnd (ten),
                      AudioFault::none, 10 }));

TEST (AiffAudio, RefusesALengthBeyondTheCallersLimitBeforeReading)
{
    // 48000 16-bit frames at 48 kHz last exactly one second. A limit of 0.5 s refuses the file,
    // and a limit of exactly 1.0 s accepts it.
    const auto second = form (comm (1, 48000, 16, 48000) + ssnd (std::string (96000, '\x01')));
    EXPECT_EQ (decode (second, 0.5).fault, AudioFault::tooLong);
    EXPECT_EQ (decode (second, 1.0).fault, AudioFault::none);
}
