/*
 * Keeps the median of every benchmark and ends the run with summary tables built from them.
 * ReportRuns lets the console print each batch, then stores each median aggregate under its
 * benchmark's function name. Finalize prints the console's ending and then three tables. The
 * tables look their rows up by name through find and silently skip any name that did not run, so a
 * filtered run prints only what it has.
 */
#include "Figures.h"

#include <cstdio>

namespace
{
const char* verdict (bool met)
{
    return met ? "met" : "MISSED";
}
} // namespace

void FiguresReporter::ReportRuns (const std::vector<Run>& runs)
{
    ConsoleReporter::ReportRuns (runs);

    for (const auto& run : runs)
    {
        // Only the "median" aggregate row is kept; single repetitions and the other aggregates
        // (mean, stddev, cv) pass through to the console alone.
        if (run.run_type != Run::RT_Aggregate || run.aggregate_name != "median")
            continue;

        Median median;
        // GetTimeUnitMultiplier gives units per second, so this rescales from the run's own unit
        // to milliseconds: 250 µs gives 250 × 1e3 / 1e6 = 0.25 ms.
        median.milliseconds = run.GetAdjustedRealTime() * benchmark::GetTimeUnitMultiplier (benchmark::kMillisecond)
                              / benchmark::GetTimeUnitMultiplier (run.time_unit);

        const auto counter = [&run] (const char* name)
        {
            const auto found = run.counters.find (name);
            // A counter the benchmark did not set reads as 0, so build and resample runs leave the
            // share fields at zero.
            return found == run.counters.end() ? 0.0 : found->second.value;
        };

        median.cpuPerAudioSecond = counter ("cpu_per_audio_s");
        median.longestShare = counter ("longest_share");
        median.p999Share = counter ("p999_share");
        median.meanShare = counter ("mean_share");

        // A later median under the same function name replaces the earlier one.
        medians[run.run_name.function_name] = median;
    }
}

const FiguresReporter::Median* FiguresReporter::find (const std::string& name) const
{
    const auto found = medians.find (name);
    // The pointer points into medians and stays valid while no further runs are stored.
    return found == medians.end() ? nullptr : &found->second;
}

void FiguresReporter::Finalize()
{
    // The console's own ending goes first, so the tables come after the last benchmark row.
    ConsoleReporter::Finalize();
    printEngineTable();
    printLongestBlockTable();
    printBuildTable();
}

void FiguresReporter::printEngineTable() const
{
    std::printf ("\nCPU-seconds per second of audio, 48 kHz, longest starter, size 150 (medians):\n");
    std::printf ("%-8s %6s %12s %12s %8s   %s\n", "mode", "block", "Ekkora", "zita", "ratio", "target");

    for (const char* mode : { "reverb", "delay", "eq" })
    {
        for (const char* block : { "512", "64" })
        {
            const auto* ours = find (std::string ("processBlock/") + mode + "/" + block);
            const auto* zita = find (std::string ("zita/") + mode + "/" + block);

            // A row needs both Ekkora's and zita's median; either one alone prints nothing.
            if (ours == nullptr || zita == nullptr)
                continue;

            // For example, 0.012 against 0.010 CPU-seconds per audio second prints 1.20x, which
            // meets the EQ limit of 1.3.
            const double ratio = ours->cpuPerAudioSecond / zita->cpuPerAudioSecond;
            char target[96] = "reported";

            // Each mode has its own target: EQ is held to a ratio against zita, delay to an
            // absolute 0.005 (0.5 % of a core), and reverb is only reported.
            if (std::string (mode) == "eq")
                std::snprintf (target, sizeof target, "<= 1.3x zita: %s", verdict (ratio <= 1.3));
            else if (std::string (mode) == "delay")
                std::snprintf (target, sizeof target, "<= 0.5 %% of a core (%.3f %%): %s", ours->cpuPerAudioSecond * 100.0,
                               verdict (ours->cpuPerAudioSecond <= 0.005));

            std::printf ("%-8s %6s %12.5f %12.5f %7.2fx   %s\n", mode, block, ours->cpuPerAudioSecond,
                         zita->cpuPerAudioSecond, ratio, target);
        }
    }
}

void FiguresReporter::printLongestBlockTable() const
{
    std::printf ("\nprocessBlock thread CPU time as a share of the block's real-time period, 20 s of audio (medians of 3 runs):\n");
    std::printf ("%-8s %6s %10s %10s %10s\n", "mode", "block", "mean", "99.9 %", "longest");

    // The stored shares are fractions of a block's period, printed here as percentages.
    for (const char* mode : { "reverb", "delay", "eq" })
        for (const char* block : { "512", "64" })
            if (const auto* run = find (std::string ("longestBlock/") + mode + "/" + block))
                std::printf ("%-8s %6s %9.2f%% %9.2f%% %9.2f%%\n", mode, block, run->meanShare * 100.0,
                             run->p999Share * 100.0, run->longestShare * 100.0);
}

void FiguresReporter::printBuildTable() const
{
    std::printf ("\nBuilds, median wall time:\n");

    if (const auto* reverb = find ("rebuildReverb/48k/size150"))
        std::printf ("  rebuildReverb, 48 kHz, size 150   %8.2f ms   target <= 20 ms: %s\n", reverb->milliseconds,
                     verdict (reverb->milliseconds <= 20.0));

    if (const auto* reverb = find ("rebuildReverb/48k/size123.4"))
        std::printf ("  rebuildReverb, 48 kHz, size 123.4 %8.2f ms\n", reverb->milliseconds);

    // The resample target is relative to libsoxr: 8 ms against 2.5 ms is 3.2x and meets the 4x
    // limit.
    for (const char* job : { "32k-to-48k", "reverb-build-size150" })
    {
        const auto* ours = find (std::string ("resample/ekkora/") + job);
        const auto* soxr = find (std::string ("resample/soxr-vhq/") + job);

        if (ours != nullptr && soxr != nullptr)
            std::printf ("  resample %-22s Ekkora %7.2f ms, soxr VHQ %7.2f ms, ratio %5.2fx   target <= 4x: %s\n", job,
                         ours->milliseconds, soxr->milliseconds, ours->milliseconds / soxr->milliseconds,
                         verdict (ours->milliseconds <= 4.0 * soxr->milliseconds));
    }

    for (const char* variant : { "minimum/48k", "minimum/96k", "linear/48k", "linear/96k" })
        if (const auto* eq = find (std::string ("rebuildEq/") + variant))
            std::printf ("  rebuildEq, %-12s           %8.2f ms\n", variant, eq->milliseconds);

    if (const auto* load = find ("loadBytes/48k"))
        std::printf ("  loadBytes, whole, 48 kHz           %8.2f ms   target <= 60 ms: %s\n", load->milliseconds,
                     verdict (load->milliseconds <= 60.0));
}
