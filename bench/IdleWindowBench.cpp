// What an open window costs while nothing changes: the editor in a real desktop window, a starter room
// loaded, left alone for ten seconds in each mode at 1x and 2x scale. Prints the paints that reached
// the window and the process's CPU time as a share of one core. Needs an X display with a window
// manager (the framework sets window properties that only a window manager defines), for example:
//
//   xvfb-run -a -s "-screen 0 2560x1600x24" sh -c 'openbox & sleep 1; build/bench/ekkora-idle-window'

#include "EditorSnapshot.h"
#include "PluginEditor.h"
#include "PluginProcessor.h"
#include "ui/Style.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <sys/resource.h>
#include <time.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>

namespace juce
{
// The framework's own step of its message loop (it has no public form while modal loops are off).
bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
} // namespace juce

namespace
{
// Lies over the whole editor and draws nothing: every paint that reaches any part of the window
// paints it too, so its count is the number of paint passes.
class PaintCounter : public juce::Component
{
public:
    PaintCounter() { setInterceptsMouseClicks (false, false); }

    void paint (juce::Graphics&) override { ++paints; }

    int paints = 0;
};

double processCpuSeconds()
{
    rusage usage {};
    getrusage (RUSAGE_SELF, &usage);
    const auto seconds = [] (const timeval& t) { return (double) t.tv_sec + (double) t.tv_usec * 1.0e-6; };
    return seconds (usage.ru_utime) + seconds (usage.ru_stime);
}

// The calling thread's own share: the message thread paints, runs the timers and handles the window,
// while the link service and the framework's helper threads count only towards the whole process.
double threadCpuSeconds()
{
    timespec now {};
    clock_gettime (CLOCK_THREAD_CPUTIME_ID, &now);
    return (double) now.tv_sec + (double) now.tv_nsec * 1.0e-9;
}

// Runs the message loop as the application does, waiting for messages rather than polling for them,
// so that the loop itself costs nothing while the window is idle.
void runMessageLoopFor (double seconds)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double> (seconds);

    while (std::chrono::steady_clock::now() < end)
        juce::dispatchNextMessageOnSystemQueue (false);
}

struct Figures
{
    double paintsPerSecond = 0.0, cpuPercent = 0.0, messageThreadPercent = 0.0;
};

struct ModeRun
{
    const char* label;
    const char* mode;
    const char* room;
};

// Shows the content in a desktop window like the application's, lets it settle, then measures.
Figures measureIdleWindow (juce::Component& content, double seconds)
{
    PaintCounter counter;
    content.addAndMakeVisible (counter);
    counter.setBounds (content.getLocalBounds());

    // The framework's own title bar, as the application's window has.
    juce::DocumentWindow window ("Ekkora", ek::night, juce::DocumentWindow::closeButton);
    window.setContentNonOwned (&content, true);
    window.setTopLeftPosition (40, 40);
    window.setVisible (true);

    // The first paints, the fonts and the backdrop cache are not idle work.
    runMessageLoopFor (1.5);

    counter.paints = 0;
    const auto cpuBefore = processCpuSeconds();
    const auto threadBefore = threadCpuSeconds();
    const auto wallBefore = std::chrono::steady_clock::now();
    runMessageLoopFor (seconds);
    const auto wall = std::chrono::duration<double> (std::chrono::steady_clock::now() - wallBefore).count();
    const auto cpu = processCpuSeconds() - cpuBefore;
    const auto thread = threadCpuSeconds() - threadBefore;

    window.clearContentComponent();
    content.removeChildComponent (&counter);
    return { counter.paints / wall, 100.0 * cpu / wall, 100.0 * thread / wall };
}

Figures measureIdleEditor (const ModeRun& run, double seconds)
{
    EkkoraProcessor processor;
    // As with an audio device running, so that the figures compare like with like across versions.
    processor.prepareToPlay (48000.0, 512);

    EkkoraEditor editor (processor);
    SnapshotRequest request;
    request.room = run.room;
    request.mode = run.mode;
    juce::String error;

    if (! prepareEditor (editor, request, error))
    {
        std::fprintf (stderr, "%s\n", error.toRawUTF8());
        std::exit (1);
    }

    return measureIdleWindow (editor, seconds);
}

// What the framework itself costs for any open window (its display-refresh timer runs whether or
// not anything paints): an empty component of the editor's size, no processor.
Figures measureEmptyWindow (double seconds)
{
    juce::Component empty;
    empty.setSize (960, 600);
    return measureIdleWindow (empty, seconds);
}

void printRow (const char* scale, const char* what, const Figures& figures)
{
    std::printf ("  %-6s %-14s %10.1f %22.2f %22.2f\n", scale, what, figures.paintsPerSecond, figures.cpuPercent,
                 figures.messageThreadPercent);
    std::fflush (stdout);
}
} // namespace

int main (int argc, char** argv)
{
    const double seconds = argc > 1 ? std::atof (argv[1]) : 10.0;
    const auto support = juce::File::getSpecialLocation (juce::File::tempDirectory)
                             .getNonexistentChildFile ("ekkora-idle-window", {}, false);

    // Every processor installs the starter rooms into its support folder; keep the user's untouched.
    if (juce::SystemStats::getEnvironmentVariable ("EKKORA_SUPPORT_DIR", {}).isEmpty())
        setenv ("EKKORA_SUPPORT_DIR", support.getFullPathName().toRawUTF8(), 1);

    {
        const juce::ScopedJuceInitialiser_GUI framework;
        const ModeRun runs[] = { { "Reverb", "reverb", "Concrete Stairwell" },
                                 { "Delay", "delay", "Red Line Train" },
                                 { "EQ", "eq", "Back Seat" } };

        std::printf ("Idle window, %.0f s per run, a starter room loaded, nothing changing:\n", seconds);
        std::printf ("  %-6s %-14s %10s %22s %22s\n", "scale", "window", "paints/s", "process, % of a core",
                     "message thread, %");

        for (const float scale : { 1.0f, 2.0f })
        {
            juce::Desktop::getInstance().setGlobalScaleFactor (scale);
            const auto* scaleLabel = scale == 1.0f ? "1x" : "2x";

            for (const auto& run : runs)
                printRow (scaleLabel, run.label, measureIdleEditor (run, seconds));

            printRow (scaleLabel, "empty (floor)", measureEmptyWindow (seconds));
        }
    }

    support.deleteRecursively();
    return 0;
}
