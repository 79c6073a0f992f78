#pragma once

#include <juce_core/juce_core.h>

// A progress bar on standard error for renders that take a while. It stays silent when standard
// error is not a terminal (a pipe, a log file, a test) and during the first half second, so quick
// renders print nothing.
class TerminalProgress
{
public:
    TerminalProgress();
    ~TerminalProgress();

    // fraction in 0 … 1.
    void update (double fraction);

private:
    void draw (double fraction);

    const bool enabled;
    const juce::uint32 startedAt;
    int lastPercent = -1;
    bool drawn = false;
};
