// Impulse responses dropped on or opened in the window: made into rooms off the message thread, written
// into the library by its naming rule and loaded; refused with the reader's sentence in the footer and
// nothing written; abandoned without harm when the window closes first.

#include "EditorFixture.h"
#include "common/MessageLoop.h"
#include "rooms/RoomFile.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <chrono>
#include <map>

namespace editortest
{
namespace
{
using namespace std::chrono_literals;

// Noise decaying by 60 dB in rt60 seconds over a steady floor inrDb below its start, in each channel.
juce::AudioBuffer<float> decay (int channels, double rate, double seconds, double rt60, double inrDb)
{
    // The length is rate times seconds, truncated; 48000 × 1.2 gives 57600 samples.
    juce::AudioBuffer<float> audio (channels, (int) (rate * seconds));
    // A fixed seed gives the same noise on every call, so the grades the cases expect are
    // repeatable.
    juce::Random random (7);
    // The floor sits inrDb below the 0.5 start; 60 dB, for example, gives 0.0005.
    const double floor = 0.5 * std::pow (10.0, -inrDb / 20.0);

    for (int c = 0; c < channels; ++c)
        for (int i = 0; i < audio.getNumSamples(); ++i)
        {
            // The exponent −3·i / (rt60·rate) reaches −3 after rt60 seconds, a factor of 0.001 or
            // 60 dB down.
            const double level = 0.5 * std::pow (10.0, -3.0 * i / (rt60 * rate));
            // Uniform noise in [−1, 1) is scaled by the envelope plus the floor, so the tail
            // levels off at the floor instead of dying to zero.
            audio.setSample (c, i, (float) ((random.nextFloat() * 2.0f - 1.0f) * (level + floor)));
        }

    return audio;
}

enum class Container { wave, aiff };

juce::File writeAudio (const juce::File& file, Container container, const juce::AudioBuffer<float>& audio, double rate)
{
    juce::WavAudioFormat wave;
    juce::AiffAudioFormat aiff;
    auto& format = container == Container::wave ? static_cast<juce::AudioFormat&> (wave) : aiff;
    // The file is deleted first because a JUCE file output stream writes after any existing bytes.
    file.deleteFile();
    // 24-bit samples. The writer takes over the stream; a null writer fails the test, and the
    // write is then skipped rather than dereferencing it.
    std::unique_ptr<juce::AudioFormatWriter> writer (
        format.createWriterFor (file.createOutputStream().release(), rate, (unsigned int) audio.getNumChannels(), 24, {}, 0));
    EXPECT_NE (writer, nullptr);

    if (writer != nullptr)
        writer->writeFromAudioSampleBuffer (audio, 0, audio.getNumSamples());

    return file;
}

EkkoraData readRoom (const juce::File& file)
{
    juce::MemoryBlock bytes;
    EkkoraData room;
    juce::String error;
    // Reading and parsing must both succeed; on failure the test fails with the path and the
    // parser's error, and an empty room is returned.
    EXPECT_TRUE (file.loadFileAsData (bytes) && parseEkkora (bytes, room, error)) << file.getFullPathName() << ": " << error;
    return room;
}

// Every file under the folder with its bytes.
std::map<juce::String, juce::MemoryBlock> contentsOf (const juce::File& folder)
{
    // Keys are paths relative to the folder and include directories. operator[] makes an entry
    // even when loading fails, so a new folder also changes the map.
    std::map<juce::String, juce::MemoryBlock> contents;

    for (const auto& file : folder.findChildFiles (juce::File::findFilesAndDirectories, true))
        file.loadFileAsData (contents[file.getRelativePathFrom (folder)]);

    return contents;
}

bool isWorkingLine (const juce::String& line)
{
    // The editor's progress message while an import runs starts with this prefix.
    return line.startsWith ("Making a room of ");
}

class ImpulseResponseDrop : public EditorTest
{
protected:
    enum class Way { drop, open };

    void bring (Way way, const juce::File& file)
    {
        if (way == Way::drop)
            editor->filesDropped ({ file.getFullPathName() }, 0, 0);
        else
            editor->openChosenFile (file);
    }

    // Pumps the message loop for up to 60 seconds, long enough for the background analysis, and
    // returns whether done came true.
    bool waitFor (const std::function<bool()>& done) { return runMessageLoopUntil (done, 60s); }
};

TEST_F (ImpulseResponseDrop, BecomesALibraryRoomNamedAfterTheFileAndIsLoaded)
{
    // The noise floor sets the grade: 75 dB down yields A, 52 dB yields B and 35 dB yields C. The
    // upper-case extension shows it is still recognised and replaced. The third case reuses the
    // name kitchen, so the library gets kitchen 2.ekkora while the room keeps the name kitchen.
    const struct
    {
        const char* fileName;
        Container container;
        Way way;
        int channels;
        double rate, inrDb;
        const char* libraryFile;
        const char* roomName;
        const char* grade;
    } cases[] = {
        { "kitchen.wav", Container::wave, Way::drop, 1, 48000.0, 75.0, "kitchen.ekkora", "kitchen", "A" },
        { "Great Hall.AIFF", Container::aiff, Way::drop, 2, 44100.0, 52.0, "Great Hall.ekkora", "Great Hall", "B" },
        { "kitchen.aif", Container::aiff, Way::open, 2, 96000.0, 35.0, "kitchen 2.ekkora", "kitchen", "C" },
    };

    openEditor();

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.fileName);
        // Each source is 1.2 s of noise decaying by 60 dB in 0.5 s.
        const auto source = writeAudio (outside.getChildFile (c.fileName), c.container,
                                        decay (c.channels, c.rate, 1.2, 0.5, c.inrDb), c.rate);
        const auto expected = library().getChildFile (c.libraryFile);
        // Clearing the room file and the status first makes the checks below see only this import.
        processor->roomFile = {};
        editor->statusMessage = {};

        bring (c.way, source);
        // Nothing loads inside the drop: the room is made on another thread and loaded later.
        EXPECT_TRUE (processor->roomFile.isEmpty());

        bool sawWorkingLine = false;
        // The working line is caught while polling, because it is gone by the time the load
        // completes.
        ASSERT_TRUE (waitFor ([&] {
            sawWorkingLine = sawWorkingLine || editor->statusMessage.startsWith ("Making a room of " + juce::String (c.fileName));
            return processor->roomFile == expected.getFullPathName();
        })) << editor->statusMessage;

        EXPECT_TRUE (sawWorkingLine);
        // A successful import leaves the footer empty.
        EXPECT_EQ (editor->statusMessage, "");
        EXPECT_TRUE (listedNames().contains (c.roomName));

        const auto room = readRoom (expected);
        EXPECT_EQ (room.name, c.roomName);
        // An imported room has no creator, a credit naming the source file, the kind imported, and
        // no starter flag.
        EXPECT_EQ (room.creator, "");
        EXPECT_EQ (room.credit, "Imported into Ekkora from " + juce::String (c.fileName) + ".");
        EXPECT_EQ (room.kind, "imported");
        EXPECT_FALSE (room.starter);
        EXPECT_EQ (room.grade, c.grade);
        EXPECT_EQ (room.sampleRate, c.rate);
        EXPECT_EQ (room.audio.getNumChannels(), c.channels);
    }
}

TEST_F (ImpulseResponseDrop, AFileThatIsNoUsableAudioLeavesTheLibraryAsItWasAndSaysWhy)
{
    const auto loaded = libraryRoom ("hall.ekkora", { "Hall" });
    openEditor();
    editor->loadFromLibrary (0);
    ASSERT_EQ (processor->roomFile, loaded.getFullPathName());
    // A loaded room and a byte snapshot of the library, to show that a refusal touches neither.
    const auto before = contentsOf (library());

    // Writes raw bytes under the outside folder, for broken files the audio writers can't produce.
    const auto bytes = [this] (const char* name, const std::string& content) {
        return writeFile (outside.getChildFile (name), roombytes::block (content));
    };
    juce::AudioBuffer<float> silence (1, 48000);
    silence.clear();

    // Four refusals: bytes of no known container, a RIFF header cut to 30 bytes, 8-bit data and an
    // all-zero AIFF. Each must put its own sentence in the footer.
    const struct
    {
        juce::File file;
        Way way;
        juce::String message;
    } cases[] = {
        { bytes ("notes.wav", "only words, no audio"), Way::drop, "notes.wav isn't a WAVE or AIFF file." },
        { bytes ("cut.wav", roombytes::riff (roombytes::floatFmt (1, 48000)).substr (0, 30)), Way::drop,
          "The audio in cut.wav couldn't be read; the file may be damaged." },
        { bytes ("old.wav", roombytes::riff (roombytes::fmt (1, 1, 48000, 8) + roombytes::data (std::string (480, '\x90')))),
          Way::open, "old.wav has 8-bit samples, too coarse for an impulse response; save it with 16 bits or more." },
        { writeAudio (outside.getChildFile ("quiet.aiff"), Container::aiff, silence, 48000.0), Way::drop,
          "quiet.aiff is silent." },
    };

    for (const auto& c : cases)
    {
        bring (c.way, c.file);
        // Waits for the exact sentence rather than for any change, since the working line may show
        // first.
        EXPECT_TRUE (waitFor ([&] { return editor->statusMessage == c.message; })) << editor->statusMessage;
        EXPECT_EQ (editor->footerStatusText(), c.message);
        EXPECT_EQ (processor->roomFile, loaded.getFullPathName());
        // Bytes and listing must match the snapshot, so nothing was written, not even in part.
        EXPECT_TRUE (contentsOf (library()) == before) << c.file.getFileName();
        EXPECT_EQ (listedNames(), juce::StringArray ({ "Hall" }));
    }
}

// As with room files: all are added, the first is loaded, and a room file of the same drop goes first.
TEST_F (ImpulseResponseDrop, OfSeveralFilesAllAreAddedAndOneIsLoaded)
{
    openEditor();
    const auto audio = decay (1, 48000.0, 0.8, 0.4, 70.0);
    const auto first = writeAudio (outside.getChildFile ("one.wav"), Container::wave, audio, 48000.0);
    const auto broken = writeFile (outside.getChildFile ("two.wav"), roombytes::block ("not audio"));
    const auto third = writeAudio (outside.getChildFile ("three.aiff"), Container::aiff, audio, 48000.0);

    // The middle file is not audio; it must be skipped without stopping the other two.
    editor->filesDropped ({ first.getFullPathName(), broken.getFullPathName(), third.getFullPathName() }, 0, 0);

    // Two rows plus no working line marks the end of the whole drop.
    ASSERT_TRUE (waitFor ([&] { return editor->getNumRows() == 2 && ! isWorkingLine (editor->statusMessage); }));
    EXPECT_EQ (listedNames(), juce::StringArray ({ "one", "three" }));
    // The first file of the drop is the one loaded.
    EXPECT_EQ (processor->roomFile, library().getChildFile ("one.ekkora").getFullPathName());
    EXPECT_EQ (editor->statusMessage, "");

    const auto roomFile = outsideRoom ("kitchen.ekkora", { "Kitchen" });
    const auto fourth = writeAudio (outside.getChildFile ("four.wav"), Container::wave, audio, 48000.0);
    // The room file is listed second, yet it loads before this call returns, ahead of the audio
    // file's import, and stays loaded after four.ekkora is added.
    editor->filesDropped ({ fourth.getFullPathName(), roomFile.getFullPathName() }, 0, 0);
    const auto kitchen = library().getChildFile ("kitchen.ekkora").getFullPathName();
    EXPECT_EQ (processor->roomFile, kitchen);

    ASSERT_TRUE (waitFor ([&] { return editor->getNumRows() == 4 && ! isWorkingLine (editor->statusMessage); }));
    EXPECT_TRUE (library().getChildFile ("four.ekkora").existsAsFile());
    EXPECT_EQ (processor->roomFile, kitchen);
}

// The window closes while the import reads or analyses a long response: it stops there, writes and
// loads nothing, and what it had posted to the message thread finds it gone; a window opened at once
// in its place hears nothing of it.
TEST_F (ImpulseResponseDrop, ClosingTheWindowMidImportAbandonsItSafely)
{
    // A 60 s response decaying over 6 s keeps the import busy long enough to close the window
    // part-way.
    const auto longResponse = writeAudio (outside.getChildFile ("cathedral.wav"), Container::wave,
                                          decay (1, 48000.0, 60.0, 6.0, 80.0), 48000.0);
    const auto roomInLibrary = [this] { return library().getChildFile ("cathedral.ekkora").exists(); };

    // closeAt picks the moment from the status line: at once, or once the line ends with a percent
    // sign.
    const struct
    {
        const char* when;
        std::function<bool (const juce::String&)> closeAt;
    } cases[] = {
        { "right after the drop", [] (const juce::String&) { return true; } },
        { "once the analysis is under way", [] (const juce::String& line) { return line.endsWith ("%"); } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.when);
        openEditor();
        editor->filesDropped ({ longResponse.getFullPathName() }, 0, 0);
        ASSERT_TRUE (waitFor ([&] { return c.closeAt (editor->statusMessage); }));

        // The old editor is destroyed mid-import and a new one opened straight away; the 300 ms of
        // pumping lets anything the old import posted arrive while the new editor exists.
        editor.reset();
        openEditor();
        runMessageLoopFor (300ms);

        EXPECT_FALSE (roomInLibrary());
        EXPECT_TRUE (processor->roomFile.isEmpty());
        // The new window's footer stays empty, so nothing from the abandoned import reached it.
        EXPECT_EQ (editor->statusMessage, "");
        editor.reset();
    }

    // Another window imports the same file to the end.
    openEditor();
    // The same file imported without interruption runs to the end and writes cathedral.ekkora.
    editor->filesDropped ({ longResponse.getFullPathName() }, 0, 0);
    EXPECT_TRUE (waitFor ([&] { return processor->roomFile.isNotEmpty(); })) << editor->statusMessage;
    EXPECT_TRUE (roomInLibrary());
}
} // namespace
} // namespace editortest
