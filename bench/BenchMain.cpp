/*
 * Runs every registered benchmark with a custom reporter, pointing the processors' support folder
 * at a fresh temporary directory unless one is already set, and deletes that directory afterwards.
 */
#include "BuildBenchmarks.h"
#include "EngineBenchmarks.h"
#include "Figures.h"

#include <juce_events/juce_events.h>

#include <benchmark/benchmark.h>

#include <cstdlib>

int main (int argc, char** argv)
{
    // Every processor installs the starter rooms into its support folder; keep the user's untouched.
    const auto support = juce::File::getSpecialLocation (juce::File::tempDirectory).getNonexistentChildFile ("ekkora-bench", {}, false);

    if (juce::SystemStats::getEnvironmentVariable ("EKKORA_SUPPORT_DIR", {}).isEmpty())
        setenv ("EKKORA_SUPPORT_DIR", support.getFullPathName().toRawUTF8(), 1);

    int status = 0;
    {
        const juce::ScopedJuceInitialiser_GUI juce;
        benchmark::Initialize (&argc, argv);

        if (benchmark::ReportUnrecognizedArguments (argc, argv))
            return 1;

        registerEngineBenchmarks();
        registerBuildBenchmarks();

        FiguresReporter reporter;
        // Exits 1 when no benchmark ran, for instance when a filter matches none.
        status = benchmark::RunSpecifiedBenchmarks (&reporter) > 0 ? 0 : 1;
        benchmark::Shutdown();
        // Still inside the initialiser's scope, so cached processors are destroyed while the
        // framework is alive.
        releaseEngineBenchmarks();
        releaseBuildBenchmarks();
    }

    support.deleteRecursively();
    return status;
}
