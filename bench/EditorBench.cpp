// The editor's two heavy jobs on the message thread: painting the whole window (software renderer,
// 960 x 600, in each mode) and scanning a library of a thousand starter-sized rooms.

#include "EditorSnapshot.h"
#include "rooms/LibraryScan.h"
#include "PluginEditor.h"
#include "PluginProcessor.h"
#include "rooms/StarterRooms.h"
#include "rooms/SupportFolder.h"

#include <benchmark/benchmark.h>

namespace
{
struct OpenEditor
{
    EkkoraProcessor processor;
    std::unique_ptr<EkkoraEditor> editor;
};

// A prepared processor with a starter of the mode's type loaded, and its editor caught up.
std::unique_ptr<OpenEditor> openEditorInMode (int mode)
{
    auto open = std::make_unique<OpenEditor>();
    open->processor.prepareToPlay (48000.0, 512);
    open->editor = std::make_unique<EkkoraEditor> (open->processor);

    const char* rooms[] = { "Concrete Stairwell", "Red Line Train", "Back Seat" };
    SnapshotRequest request;
    request.room = rooms[mode];
    juce::String error;
    prepareEditor (*open->editor, request, error);
    open->editor->timerCallback();
    return open;
}

void editorPaint (benchmark::State& state)
{
    const auto open = openEditorInMode ((int) state.range (0));
    auto& editor = *open->editor;
    juce::Image image (juce::Image::ARGB, editor.getWidth(), editor.getHeight(), true, juce::SoftwareImageType());

    for (auto _ : state)
    {
        juce::Graphics g (image);
        editor.paintEntireComponent (g, true);
        benchmark::DoNotOptimize (image.getPixelAt (480, 300));
    }

    if (open->processor.roomFile.isEmpty())
        state.SkipWithError ("no starter room in the library");
}

// A thousand copies of the twenty starters, each under its own name, in a folder of their own that
// goes when the program ends.
class ThousandRoomLibrary
{
public:
    ThousandRoomLibrary()
    {
        installStarterRooms (root);
        library.createDirectory();
        int copies = 0;

        for (int round = 0; copies < 1000; ++round)
            for (const auto& starter : root.getChildFile ("Starter Spaces").findChildFiles (juce::File::findFiles, false, "*.ekkora"))
                if (copies++ < 1000)
                    starter.copyFileTo (library.getChildFile (juce::String (round) + " " + starter.getFileName()));
    }

    ~ThousandRoomLibrary() { root.deleteRecursively(); }

    const juce::File root = juce::File::getSpecialLocation (juce::File::tempDirectory)
                                .getNonexistentChildFile ("ekkora-scan-bench", {}, false);
    const juce::File library = root.getChildFile ("Thousand");
};

juce::File thousandRoomLibrary()
{
    static const ThousandRoomLibrary folder;
    return folder.library;
}

void libraryScan (benchmark::State& state)
{
    const auto library = thousandRoomLibrary();
    int rows = 0;

    for (auto _ : state)
        rows = scanLibraryFolder (library).size();

    state.counters["rooms"] = rows;

    if (rows != 1000)
        state.SkipWithError ("the library does not hold a thousand rooms");
}
} // namespace

BENCHMARK (editorPaint)->ArgName ("mode")->DenseRange (0, 2)->Unit (benchmark::kMillisecond)
    ->Repetitions (5)->ReportAggregatesOnly (true);
// The scan shares its files out among helper threads: the CPU column counts all of them.
BENCHMARK (libraryScan)->Unit (benchmark::kMillisecond)->Iterations (3)->Repetitions (3)->ReportAggregatesOnly (true)
    ->MeasureProcessCPUTime()->UseRealTime();
