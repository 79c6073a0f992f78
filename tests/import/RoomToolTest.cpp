// ekkora-room's commands as a user runs them: what they write, what they print, their exit codes.

#include "ImportFixture.h"

#include "RoomCommand.h"

#include "analysis/SyntheticResponses.h"
#include "dsp/SweepRecordings.h"
#include "rooms/RoomFileLayout.h"
#include "rooms/RoomMetadataText.h"

#include <sstream>

namespace
{
// What one run of the command left behind: its return code and everything it wrote to each stream.
struct Outcome
{
    int exitCode;
    std::string out, errors;
};

// Runs the command in-process, with string streams in place of standard output and error, so tests
// can read exactly what it printed; args start at the command name, not the program.
Outcome run (const juce::StringArray& args)
{
    std::ostringstream out, errors;
    const int code = runRoomCommand (args, out, errors);
    return { code, out.str(), errors.str() };
}

// True only for non-empty text whose single newline is its last character: "a\n" passes, while "a"
// and "a\nb\n" do not.
bool isOneLine (const std::string& text)
{
    return ! text.empty() && text.find ('\n') == text.size() - 1;
}

// rate is an out-parameter; a failed read fails the test and returns whatever audio then holds.
juce::AudioBuffer<float> readWave (const juce::File& file, double& rate)
{
    juce::AudioBuffer<float> audio;
    juce::String error;
    EXPECT_TRUE (readWaveFile (file, audio, rate, error)) << error;
    return audio;
}
} // namespace

class RoomTool : public ImportFixture
{
protected:
    // Copies a compiled-in starter's bytes, unchanged, into the test folder under its own file
    // name, so the command reads it as a user's file.
    juce::File starterFile (const char* fileName)
    {
        for (const auto& starter : starterRooms())
        {
            if (starter.fileName == fileName)
            {
                const auto& bytes = starter.room.fileBytes;
                return writeBytes (fileName, { static_cast<const char*> (bytes.getData()), bytes.getSize() });
            }
        }

        // An unknown name fails the test and returns a default File.
        ADD_FAILURE() << "no starter " << fileName;
        return {};
    }
};

TEST_F (RoomTool, InspectFindsAStartersMetadataTrueToItsAudio)
{
    const auto room = starterFile ("kitchen.ekkora").getFullPathName();
    const auto text = run ({ "inspect", room });
    EXPECT_EQ (text.exitCode, 0) << text.errors;
    EXPECT_NE (text.out.find ("Kitchen (kitchen.ekkora)"), std::string::npos) << text.out;
    EXPECT_NE (text.out.find ("t30"), std::string::npos);
    // The starters are graded A by the program, not by their INR (63 dB here, A either way).
    EXPECT_NE (text.out.find ("The stored metadata matches the audio."), std::string::npos) << text.out;

    const auto json = run ({ "inspect", room, "--json" });
    EXPECT_EQ (json.exitCode, 0) << json.errors;
    const auto parsed = juce::JSON::parse (juce::String (json.out));
    ASSERT_TRUE (parsed.isObject()) << json.out;
    EXPECT_EQ (parsed["name"].toString(), "Kitchen");
    EXPECT_EQ (parsed["differences"].size(), 0);
    EXPECT_EQ (parsed["stored"]["bands"].size(), 8);
    // Stored and measured rt60_mid must be exactly equal, not merely close, because the starter's
    // metadata was measured on this same audio.
    EXPECT_EQ ((double) parsed["stored"]["rt60_mid"], (double) parsed["measured"]["rt60_mid"]);
}

// A room whose metadata was not measured on its audio: each doctored value is named.
TEST_F (RoomTool, InspectMarksWhatTheMetadataGetsWrong)
{
    const auto audio = synthetic::decayOverNoise (0.5, 50.0, 1.5, 3);
    auto analysis = ekkora::analyseRoom (audio, synthetic::sampleRate, "file");
    // Three measured values are altered after the analysis: rt60_mid is doubled, band 4's T30 is
    // raised by half, and the last tap is removed; the grade below is set by hand.
    analysis.rt60Mid *= 2.0;
    analysis.bands[4].t30 *= 1.5;
    analysis.taps.pop_back();

    roomfile::RoomDescription description;
    description.name = "Doctored";
    description.bandStatus = "analyzed";
    description.grade = "A"; // 50 dB gives B
    const auto bytes = roomfile::composeRoomFile ({ std::vector<float> (audio.begin(), audio.end()) }, 32000,
                                                  roomfile::metadataText (description, analysis));
    const auto room = writeBytes ("doctored.ekkora", { bytes.begin(), bytes.end() });

    const auto json = run ({ "inspect", room.getFullPathName(), "--json" });
    ASSERT_EQ (json.exitCode, 0) << json.errors;
    const auto differences = juce::JSON::parse (juce::String (json.out))["differences"];
    juce::StringArray names;

    for (const auto& d : *differences.getArray())
        names.add (d.toString());

    // The names come in the command's own order, with the top-level values first and then the
    // per-band value, band 4 being reported as 1k.t30.
    EXPECT_EQ (names, juce::StringArray ({ "rt60_mid", "grade", "taps", "1k.t30" }));

    const auto text = run ({ "inspect", room.getFullPathName() });
    // The plain-text report gives the count and the same names in the same order.
    EXPECT_NE (text.out.find ("4 differences (marked *): rt60_mid, grade, taps, 1k.t30"), std::string::npos) << text.out;
}

TEST_F (RoomTool, MakeWritesTheRoomTheImportWouldWithTheNameAndTypeAsked)
{
    const auto ir = writeFloatWave ("hall.wav", bufferOf ({ synthetic::decayOverNoise (0.7, 60.0, 1.5, 9) }), 32000.0);
    const auto out = file ("made.ekkora");
    // --name and --type replace what the import would take from the file.
    const auto made = run ({ "make", ir.getFullPathName(), out.getFullPathName(), "--name", "Great Hall", "--type", "delay" });
    ASSERT_EQ (made.exitCode, 0) << made.errors;
    EXPECT_TRUE (isOneLine (made.out));
    // The report names the output file without its folder.
    EXPECT_NE (made.out.find ("Wrote made.ekkora: \"Great Hall\", delay, grade"), std::string::npos) << made.out;

    juce::MemoryBlock bytes;
    EkkoraData room, imported;
    juce::String error;
    ASSERT_TRUE (out.loadFileAsData (bytes) && parseEkkora (bytes, room, error)) << error;
    EXPECT_EQ (room.name, "Great Hall");
    EXPECT_EQ (room.type, "delay");

    // Beside the name and type, what the window's import writes.
    imported = importAndRead (ir);
    // Exact equality, because make and the window's import must analyse the same samples in the
    // same way.
    EXPECT_EQ (room.rt60Mid, imported.rt60Mid);
    EXPECT_EQ (room.grade, imported.grade);
    EXPECT_EQ (room.taps, imported.taps);
    EXPECT_EQ (room.credit, imported.credit);
}

TEST_F (RoomTool, SweepWritesTheSweepAtMinusSixDecibels)
{
    const auto out = file ("sweep.wav");
    // At 44100 Hz for 3 s, the file should hold 3 · 44100 = 132300 samples.
    const auto made = run ({ "sweep", out.getFullPathName(), "--rate", "44100", "--seconds", "3", "--from", "40", "--to", "16000" });
    ASSERT_EQ (made.exitCode, 0) << made.errors;

    double rate = 0.0;
    const auto audio = readWave (out, rate);
    EXPECT_EQ (rate, 44100.0);
    EXPECT_EQ (audio.getNumChannels(), 1);
    EXPECT_EQ (audio.getNumSamples(), 3 * 44100);
    // A peak of 0.5 is about -6 dB of full scale, since 20 · log10 0.5 ≈ -6.02.
    EXPECT_NEAR (audio.getMagnitude (0, 0, audio.getNumSamples()), 0.5f, 1e-3f);
    // The sweep starts from exactly zero.
    EXPECT_EQ (audio.getSample (0, 0), 0.0f);
}

// Played in a known room and recorded with noise 60 dB down, the sweep that the sweep command wrote
// comes back from the deconvolve command as that room's response, trimmed where it meets the noise.
TEST_F (RoomTool, DeconvolveGivesBackTheRoomFromARecordingOfTheSweep)
{
    const double rate = 48000.0;
    const auto sweepFile = file ("sweep.wav");
    ASSERT_EQ (run ({ "sweep", sweepFile.getFullPathName(), "--seconds", "4" }).exitCode, 0);

    double sweepRate = 0.0;
    const auto sweepAudio = readWave (sweepFile, sweepRate);
    const std::vector<double> sweep (sweepAudio.getReadPointer (0), sweepAudio.getReadPointer (0) + sweepAudio.getNumSamples());
    const auto kernel = sweeprecording::bandPassKernel (rate, 100.0, 15000.0, 4095);
    const auto arrivals = sweeprecording::roomArrivals (rate, 0.005, 0.4, 0.5, 300, 21);
    // The recording runs 2 s past the sweep, since deconvolve refuses a recording that stops at
    // the sweep's end, as the refusals test shows.
    auto recording = sweeprecording::recordingOf (sweep, arrivals, kernel, sweep.size() + 2 * (size_t) rate);
    // The noise is added 60 dB down, relative to the first sweep.size() samples.
    sweeprecording::addNoise (recording, sweep.size(), 60.0, 4);
    const auto recordingFile = writeFloatWave ("recording.wav", bufferOf ({ recording }), rate);

    const auto out = file ("response.wav");
    const auto done = run ({ "deconvolve", recordingFile.getFullPathName(), sweepFile.getFullPathName(), out.getFullPathName() });
    ASSERT_EQ (done.exitCode, 0) << done.errors;

    double responseRate = 0.0;
    const auto response = readWave (out, responseRate);
    EXPECT_EQ (responseRate, rate);
    ASSERT_EQ (response.getNumChannels(), 1);
    // The room's sound ends by 0.5 s; the noise is cut off well before the 2 s recorded after the sweep.
    EXPECT_GT (response.getNumSamples(), (int) (0.3 * rate));
    // The lower bound ensures the room's response was kept; the upper bound ensures the noise
    // after it was trimmed.
    EXPECT_LT (response.getNumSamples(), (int) (1.0 * rate));

    const std::vector<double> measured (response.getReadPointer (0), response.getReadPointer (0) + response.getNumSamples());
    const auto truth = sweeprecording::responseOf (arrivals, kernel);
    // Compares only the first 0.2 · 48000 = 9600 samples.
    const auto error = sweeprecording::errorDb (measured, truth, (size_t) (0.2 * rate));
    std::printf ("deconvolve command at 48000 Hz: error over the first 200 ms %.1f dB\n", error);
    EXPECT_LT (error, -50.0);
}

TEST_F (RoomTool, RefusesWhatCannotBeDoneWithOneLineAndItsExitCode)
{
    const auto ir = writeFloatWave ("ir.wav", bufferOf ({ synthetic::decayOverNoise (0.3, 60.0, 0.5, 2) }), 32000.0).getFullPathName();
    const auto out = file ("out.ekkora").getFullPathName();
    const auto wav = file ("out.wav").getFullPathName();
    // sweep.wav is one second long and short.wav a tenth of that, so short.wav ends before the
    // sweep does; both hold one sample of 0.5 at index 100.
    juce::AudioBuffer<float> second (1, 48000), tenth (1, 4800);
    second.clear();
    tenth.clear();
    second.setSample (0, 100, 0.5f);
    tenth.setSample (0, 100, 0.5f);
    writeFloatWave ("sweep.wav", second, 48000.0);
    writeFloatWave ("short.wav", tenth, 48000.0);

    // Exit code 2 goes with arguments the command cannot accept, and 1 with files or devices it
    // cannot use.
    const struct
    {
        juce::StringArray args;
        int exitCode;
        const char* expected;
    } cases[] = {
        { { "make", ir }, 2, "Expected 2 files, got 1" },
        { { "make", ir, out, "--type", "chamber" }, 2, "--type must be reverb, delay or eq." },
        { { "make", ir, out, "--name" }, 2, "--name needs a value." },
        { { "make", file ("none.wav").getFullPathName(), out }, 1, "Couldn't find none.wav." },
        { { "inspect", ir }, 1, "ir.wav: This file has no Ekkora room inside it." },
        { { "sweep", wav, "--seconds", "ten" }, 2, "--seconds must be a number from 0.5 to 60." },
        { { "sweep", wav, "--from", "15000" }, 2, "at least an octave below where it ends" },
        { { "deconvolve", file ("short.wav").getFullPathName(), file ("sweep.wav").getFullPathName(), wav }, 1,
          "The recording must run on past the end of the sweep" },
        { { "deconvolve", ir, file ("sweep.wav").getFullPathName(), wav }, 1,
          "The recording is at 32000 Hz and the sweep at 48000 Hz" },
        { { "capture", out, "--device", "No Such Device" }, 1,
          "There is no audio device named \"No Such Device\" that can both play and record." },
        { { "bake", out }, 2, "There is no command \"bake\"" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.args.joinIntoString (" "));
        const auto outcome = run (c.args);
        EXPECT_EQ (outcome.exitCode, c.exitCode);
        EXPECT_TRUE (isOneLine (outcome.errors)) << outcome.errors;
        // rfind from position 0 matches only at the start, so this checks that the error line
        // begins with the tool's prefix.
        EXPECT_EQ (outcome.errors.rfind ("ekkora-room: ", 0), 0u) << outcome.errors;
        EXPECT_NE (outcome.errors.find (c.expected), std::string::npos) << outcome.errors;
        // A refusal writes nothing to standard output.
        EXPECT_TRUE (outcome.out.empty());
    }

    // None of the refused make runs created the room file.
    EXPECT_FALSE (juce::File (out).exists());
}

TEST_F (RoomTool, EveryCommandHasItsHelp)
{
    for (const char* command : { "inspect", "make", "sweep", "deconvolve", "capture" })
    {
        const auto help = run ({ command, "--help" });
        EXPECT_EQ (help.exitCode, 0);
        // Help goes to standard output and begins with the usage line for that command.
        EXPECT_EQ (help.out.rfind (std::string ("Usage: ekkora-room ") + command, 0), 0u) << help.out;
    }

    EXPECT_EQ (run ({ "--help" }).exitCode, 0);
    // No arguments at all counts as misuse, giving the same exit code 2 as the refused arguments
    // above.
    EXPECT_EQ (run ({}).exitCode, 2);
}
