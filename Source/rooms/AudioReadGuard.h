#pragma once

#include "DecodedAudio.h"

#include <cstdint>

namespace juce
{
class AudioFormatReader;
}

// The rules every decoded file is held to, whichever format it came in: the framework's readers are
// made over bytes that each format's own walk has cleared first (see RoomAudio.cpp, AiffAudio.cpp),
// and what they then report is checked here before a sample is read.
namespace audioguard
{
// More channels than any capture has. It also keeps a frame within the buffers the readers copy
// through: the AIFF reader loops forever on a frame larger than its 5760-byte buffer.
constexpr unsigned int maxChannels = 1024;

// Every room is resampled to the session rate when it is built, so a file claiming 1 Hz would ask
// for tens of thousands of output samples per frame it holds. Real captures lie far inside this.
constexpr double lowestRate = 8000.0;
constexpr double highestRate = 768000.0;

bool isPlayableSampleRate (double rate);

// 8, 16, 24 or 32 bits, floating point only at 32. Any thread.
bool isReadableSampleSize (int bitsPerSample, bool floatingPoint);

// Every frame the reader can really deliver from the bytes: it trusts the declared size of the data,
// so only the frames present between dataStart and the end are counted. Any thread.
int64_t framesPresent (const juce::AudioFormatReader& reader, uint64_t dataStart, uint64_t totalSize);

// Checks what the reader reports (sample format, channels, rate, frames, length against limits),
// then reads the first two channels of every frame present into audio and checks that every sample
// is finite. Any thread.
AudioFault readChecked (juce::AudioFormatReader& reader, int64_t frames, const AudioLimits& limits, DecodedAudio& audio);
} // namespace audioguard
