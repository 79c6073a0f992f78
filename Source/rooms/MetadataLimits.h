#pragma once

// The ranges a room's numbers are held to when it is read. Rooms come from phones, the community and
// any file a user drops, so a number in the metadata is outside input: held here, every value the room
// build, the signal path and the display take from it is finite and plays as sound. Every room that a
// capture can produce lies well inside them, so real rooms read exactly as written.
namespace roomlimits
{
// Reverberation time: beyond the longest halls measured.
constexpr double longestRt60 = 30.0;

// The Delay mode's echo memory, which every tap must fit; tap gains are linear amplitudes of reflections.
constexpr double delayMemorySeconds = 8.5;
constexpr double latestTap = delayMemorySeconds;
constexpr double strongestTapGain = 1.0;

// Tone points: audible frequencies, and levels far beyond the EQ's ±18 dB (which it applies itself,
// after the amount) but finite, so that a curve draws and scales without overflowing.
constexpr double highestToneFrequency = 100000.0;
constexpr double loudestToneLevel = 120.0;
} // namespace roomlimits
