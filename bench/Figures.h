#pragma once

#include <benchmark/benchmark.h>

#include <map>
#include <string>

// Prints every benchmark as usual, keeps the median of each, and ends with the figures side by side:
// Ekkora beside zita-convolver and libsoxr, with the ratios and the targets they are held to.
class FiguresReporter : public benchmark::ConsoleReporter
{
public:
    FiguresReporter() : ConsoleReporter (OO_Tabular) {}

    void ReportRuns (const std::vector<Run>& runs) override;
    void Finalize() override;

private:
    struct Median
    {
        double milliseconds = 0.0;
        double cpuPerAudioSecond = 0.0;
        double longestShare = 0.0, p999Share = 0.0, meanShare = 0.0;
    };

    const Median* find (const std::string& name) const;
    void printEngineTable() const;
    void printLongestBlockTable() const;
    void printBuildTable() const;

    std::map<std::string, Median> medians;
};
