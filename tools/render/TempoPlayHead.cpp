#include "TempoPlayHead.h"

TempoPlayHead::TempoPlayHead (double bpmToReport, double rate) : bpm (bpmToReport), sampleRate (rate) {}

void TempoPlayHead::setPosition (juce::int64 samplesFromStart)
{
    position = samplesFromStart;
}

// Derives time from the sample position. At 48000 Hz and 120 bpm, sample 96000 is 2 s and 4
// quarter notes, and the time signature stays at its default.
juce::Optional<juce::AudioPlayHead::PositionInfo> TempoPlayHead::getPosition() const
{
    const double seconds = (double) position / sampleRate;
    PositionInfo info;
    info.setBpm (bpm);
    info.setTimeSignature (TimeSignature {});
    info.setTimeInSamples (position);
    info.setTimeInSeconds (seconds);
    info.setPpqPosition (seconds * bpm / 60.0);
    info.setIsPlaying (true);
    return info;
}
