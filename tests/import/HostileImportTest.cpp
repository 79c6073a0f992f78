// Files that are no usable impulse response: each import ends with one clear sentence and nothing in the
// library, and none of them costs more than reading the file once.

#include "ImportFixture.h"

#include "rooms/AiffBytes.h"
#include "rooms/RoomBytes.h"

#include <filesystem>
#include <limits>

namespace
{
// One crafted file per case, with the sentence its import must end with, or the frame count it
// must keep.
struct HostileFile
{
    const char* what;
    const char* fileName;
    std::string bytes;
    const char* error; // empty when the file imports after all
    int frames;        // what an import keeps
};

// Lets gtest name each case by its description.
void PrintTo (const HostileFile& c, std::ostream* os)
{
    *os << c.what;
}

using roombytes::chunkDeclaring;
using roombytes::data;
using roombytes::floatFmt;
using roombytes::floatSamples;
using roombytes::fmt;
using roombytes::riff;

// Builds a decaying mono signal that is finite and not silent. Sample 0 is 0.5, and sample 1 is
// 0.5 × 0.99 × -0.7 ≈ -0.3465.
std::string someFloats (size_t count)
{
    std::vector<float> samples;

    for (size_t i = 0; i < count; ++i)
        samples.push_back (0.5f * std::pow (0.99f, (float) i) * (i % 3 == 0 ? 1.0f : -0.7f));

    return floatSamples (samples);
}

// The arithmetic is unsigned and wraps for i % 7 below 3; the int16_t cast brings back the signed
// value. i = 0 gives -2700, and i % 7 = 6 gives 2700.
std::string pcm16Frames (size_t count)
{
    std::string bytes;

    for (size_t i = 0; i < count; ++i)
        bytes += roombytes::le16 ((uint32_t) (int16_t) ((i % 7) * 900 - 2700));

    return bytes;
}

// 480 mono 32-bit floats, 1920 bytes.
const std::string floats = someFloats (480);
// %s in these sentences stands for the file name and is filled in by named.
const std::string damaged = "The audio in %s couldn't be read; the file may be damaged.";
const std::string format = "%s stores its samples in a way Ekkora can't read; it reads 16-, 24- and 32-bit samples.";
const std::string rate = "%s has a sample rate Ekkora can't play; it plays 8000 to 768000 Hz.";

// Ten frames of 16-bit sound after the given COMM chunk.
std::string aiffWith (const std::string& comm, const std::string& after = {})
{
    return aiffbytes::form (comm + aiffbytes::ssnd (aiffbytes::pcm16 (aiffbytes::pcmRamp (10))) + after);
}

std::string named (std::string sentence, const std::string& fileName)
{
    // Only the first %s is replaced.
    return sentence.replace (sentence.find ("%s"), 2, fileName);
}
} // namespace

class HostileImport : public ImportFixture, public ::testing::WithParamInterface<HostileFile>
{
};

TEST_P (HostileImport, EndsWithOneClearSentenceAndWritesNothing)
{
    const auto& c = GetParam();
    const auto source = writeBytes (c.fileName, c.bytes);
    // A sentinel path shows whether a refused import touched written.
    auto written = juce::File ("/untouched");
    juce::String error;
    const bool imported = importImpulseResponse (source, library, written, error);

    // An empty error field means the file must import.
    if (*c.error != '\0')
    {
        EXPECT_FALSE (imported);
        EXPECT_EQ (error.toStdString(), named (c.error, c.fileName));
        EXPECT_EQ (written, juce::File ("/untouched"));
        // The search is recursive and counts folders too, so nothing may be left in the library at
        // any depth.
        EXPECT_TRUE (library.findChildFiles (juce::File::findFilesAndDirectories, true).isEmpty());
        return;
    }

    ASSERT_TRUE (imported) << error;
    juce::MemoryBlock bytes;
    EkkoraData room;
    ASSERT_TRUE (written.loadFileAsData (bytes) && parseEkkora (bytes, room, error)) << error;
    // The imported room keeps exactly the expected number of frames.
    EXPECT_EQ (room.audio.getNumSamples(), c.frames);
}

// Worked sizes: 40 bytes past the header length are ten 4-byte floats, so 10 frames are kept. Ten
// minutes at 8 kHz is 4,800,000 frames, far past the 480,000 of 60 seconds. 2000 channels of 16
// bits need 4000 bytes, exactly one frame. 3840 bytes of 64-bit samples are 480 frames. 48000 × 4
// zero bytes are one second of silent mono float. A data size of 4 GB over 480 real frames still
// imports those 480.
INSTANTIATE_TEST_SUITE_P (
    Files, HostileImport,
    ::testing::Values (
        HostileFile { "empty", "empty.wav", "", "%s is empty.", 0 },
        HostileFile { "text", "notes.wav", "not audio at all, only words", "%s isn't a WAVE or AIFF file.", 0 },
        HostileFile { "an RF64 file", "big.wav", riff (floatFmt (1, 48000) + data (floats), "WAVE", "RF64"),
                      "%s isn't a WAVE or AIFF file.", 0 },
        HostileFile { "truncated in its header", "cut.wav", riff (floatFmt (1, 48000) + data (floats)).substr (0, 30),
                      damaged.c_str(), 0 },
        HostileFile { "truncated in its data", "cut.wav",
                      riff (floatFmt (1, 48000) + data (floats)).substr (0, 46 + 40), "", 10 },
        HostileFile { "fmt declaring more than the file", "lying.wav",
                      riff (chunkDeclaring ("fmt ", 100000, floatFmt (1, 48000).substr (8)) + data (floats)),
                      damaged.c_str(), 0 },
        HostileFile { "data declaring 4 GB over no samples", "lying.wav",
                      riff (floatFmt (1, 48000) + chunkDeclaring ("data", 0xfffffff0u, "")), "%s holds no audio.", 0 },
        HostileFile { "data declaring 4 GB over 480 frames", "lying.wav",
                      riff (floatFmt (1, 48000) + chunkDeclaring ("data", 0xfffffff0u, floats)), "", 480 },
        HostileFile { "RIFF size beyond the file", "lying.wav",
                      "RIFF" + roombytes::le32 (0x7fffffff) + "WAVE" + floatFmt (1, 48000) + data (floats), "", 480 },
        HostileFile { "8-bit samples", "old.wav", riff (fmt (1, 1, 48000, 8) + data (std::string (480, '\x90'))),
                      "%s has 8-bit samples, too coarse for an impulse response; save it with 16 bits or more.", 0 },
        HostileFile { "64-bit floating point", "double.wav",
                      riff (fmt (3, 1, 48000, 64) + data (std::string (3840, '\x01'))), format.c_str(), 0 },
        HostileFile { "2000 channels", "array.wav",
                      riff (roombytes::extensiblePcmFmt (2000, 48000, 16) + data (std::string (4000, '\x01'))),
                      format.c_str(), 0 },
        HostileFile { "NaN samples", "nan.wav",
                      riff (floatFmt (1, 48000) + data (floats + floatSamples ({ std::numeric_limits<float>::quiet_NaN() }))),
                      "%s holds samples that aren't numbers.", 0 },
        HostileFile { "1 Hz", "slow.wav", riff (floatFmt (1, 1) + data (floats)), rate.c_str(), 0 },
        HostileFile { "1 MHz", "fast.wav", riff (floatFmt (1, 1000000) + data (floats)), rate.c_str(), 0 },
        HostileFile { "0 Hz", "still.wav", riff (floatFmt (1, 0) + data (floats)), rate.c_str(), 0 },
        HostileFile { "silence", "quiet.wav", riff (floatFmt (1, 48000) + data (std::string (48000 * 4, '\0'))),
                      "%s is silent.", 0 },
        HostileFile { "ten minutes", "long.wav", riff (fmt (1, 1, 8000, 16) + data (pcm16Frames (8000 * 600))),
                      "%s is longer than the 60 seconds an impulse response may last.", 0 },
        HostileFile { "AIFF at 1 Hz", "slow.aif", aiffWith (aiffbytes::comm (1, 10, 16, 1)), rate.c_str(), 0 },
        HostileFile { "AIFF at 1 MHz", "fast.aiff", aiffWith (aiffbytes::comm (1, 10, 16, 1e6)), rate.c_str(), 0 },
        HostileFile { "AIFF-C of 64-bit floating point", "double.aifc",
                      aiffbytes::form (aiffbytes::commC (1, 2, 64, 48000, "fl64") + aiffbytes::ssnd (std::string (16, '\x01')),
                                       "AIFC"),
                      format.c_str(), 0 },
        HostileFile { "AIFF cut in its COMM", "cut.aif", aiffbytes::form (aiffbytes::comm (1, 10, 16, 48000)).substr (0, 24),
                      damaged.c_str(), 0 },
        HostileFile { "AIFF with an INST chunk declaring 4 GB", "sampler.aif",
                      aiffWith (aiffbytes::comm (1, 10, 16, 48000), aiffbytes::chunkDeclaring ("INST", 0xfffffff0u, "")), "", 10 }));

// The error names the file alone, without its folder.
TEST_F (ImportFixture, AMissingFileIsNamed)
{
    juce::File written;
    juce::String error;
    EXPECT_FALSE (importImpulseResponse (file ("gone.wav"), library, written, error));
    EXPECT_EQ (error, "Couldn't find gone.wav.");
}

// Refused by its size before a byte is read: the file is sparse, so the test costs no disk.
TEST_F (ImportFixture, AFileLargerThanAnyImpulseResponseIsNotRead)
{
    const auto huge = file ("huge.wav");
    ASSERT_TRUE (huge.replaceWithText ("RIFF"));
    // 600 << 20 is 629,145,600 bytes, over the size limit, while the file holds only its first
    // four bytes.
    std::filesystem::resize_file (huge.getFullPathName().toStdString(), std::uintmax_t { 600 } << 20);

    juce::File written;
    juce::String error;
    EXPECT_FALSE (importImpulseResponse (huge, library, written, error));
    EXPECT_EQ (error, "huge.wav is too large to be an impulse response.");
}

TEST_F (ImportFixture, AFolderThatCannotBeWrittenIsNamed)
{
    juce::AudioBuffer<float> audio (1, 4800);
    audio.clear();
    // One nonzero sample in 4800 frames (0.1 s at 48 kHz) keeps the click from being refused as
    // silent.
    audio.setSample (0, 10, 0.5f);
    const auto source = writeFloatWave ("click.wav", audio, 48000.0);
    const auto notAFolder = file ("Library");
    // A plain file where the library folder should be makes the write fail after the source reads
    // cleanly.
    ASSERT_TRUE (notAFolder.replaceWithText ("a file where the library should be"));

    juce::File written;
    juce::String error;
    EXPECT_FALSE (importImpulseResponse (source, notAFolder, written, error));
    EXPECT_EQ (error, "Couldn't write click.ekkora into the library.");
}
