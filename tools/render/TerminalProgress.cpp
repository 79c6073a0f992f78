/*
 * Draws a one-line bar on stderr and returns to the line's start with a carriage return. It
 * redraws only when the whole percent or the note changes. The destructor draws 100% and ends the
 * line, but only if anything was drawn.
 */
#include "TerminalProgress.h"

#include <cstdio>

#if JUCE_WINDOWS
 #include <io.h>
#else
 #include <unistd.h>
#endif

namespace
{
bool standardErrorIsTerminal()
{
#if JUCE_WINDOWS
    return _isatty (_fileno (stderr)) != 0;
#else
    return isatty (fileno (stderr)) != 0;
#endif
}

constexpr juce::uint32 quietMilliseconds = 500;
constexpr int barWidth = 40;
} // namespace

TerminalProgress::TerminalProgress (const juce::String& labelToShow)
    : label (labelToShow), enabled (standardErrorIsTerminal()), startedAt (juce::Time::getMillisecondCounter())
{
}

TerminalProgress::~TerminalProgress()
{
    if (drawn)
    {
        draw (1.0);
        std::fputc ('\n', stderr);
    }
}

void TerminalProgress::update (double fraction, const juce::String& newNote)
{
    // The unsigned subtraction keeps the delay check right across a wrap of the millisecond
    // counter.
    if (! enabled || juce::Time::getMillisecondCounter() - startedAt < quietMilliseconds)
        return;

    // The percent is truncated, so 0.999 shows 99%; values outside 0…1 are clamped.
    const int percent = juce::jlimit (0, 100, (int) (fraction * 100.0));
    note = newNote;

    if (percent != lastPercent || note != lastNote)
        draw (fraction);
}

void TerminalProgress::draw (double fraction)
{
    const int percent = juce::jlimit (0, 100, (int) (fraction * 100.0));
    // With a width of 40, 55% fills 22 cells.
    const int filled = percent * barWidth / 100;
    // The line is cleared to its end, so that a shorter note leaves nothing of a longer one behind.
    std::fprintf (stderr, "\r%s [%s%s] %3d%%%s%s\033[K", label.toRawUTF8(),
                  juce::String::repeatedString ("#", filled).toRawUTF8(),
                  juce::String::repeatedString (" ", barWidth - filled).toRawUTF8(), percent,
                  note.isEmpty() ? "" : "  ", note.toRawUTF8());
    std::fflush (stderr);
    lastPercent = percent;
    lastNote = note;
    drawn = true;
}
