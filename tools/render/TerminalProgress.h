#pragma once

#include <juce_core/juce_core.h>

// A progress bar on standard error for steps that take a while, named by label ("Rendering"). It
// stays silent when standard error is not a terminal (a pipe, a log file, a test) and during the first
// half second, so quick steps print nothing.
class TerminalProgress
{
public:
    explicit TerminalProgress (const juce::String& label = "Rendering");
    ~TerminalProgress();

    // fraction in 0 … 1; note, when given, follows the bar on the same line (a level meter, say).
    void update (double fraction, const juce::String& note = {});

private:
    void draw (double fraction);

    const juce::String label;
    const bool enabled;
    const juce::uint32 startedAt;
    int lastPercent = -1;
    juce::String note, lastNote;
    bool drawn = false;
};
