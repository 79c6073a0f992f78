// Feeds arbitrary bytes to the room file reader. Besides the sanitizers' own findings, any answer
// that breaks the reader's promises aborts the run.

#include "rooms/MetadataLimits.h"
#include "rooms/RoomFile.h"

#include <cstdint>
#include <cstdlib>

namespace
{
// Aborting makes the fuzzer record the input as a crash.
void require (bool condition)
{
    if (! condition)
        std::abort();
}

bool isOneOfTheMessages (const juce::String& error)
{
    // A failed parse must report exactly one of these three messages.
    return error == "This isn't a Ekkora file." || error == "This file has no Ekkora room inside it."
           || error == "The room's audio couldn't be read.";
}

// A successful parse must yield one or two channels of audio, a positive sample rate, one of the
// three known types, a copy of the input bytes, and metadata inside the roomlimits bounds.
void checkSuccess (const EkkoraData& room, const juce::MemoryBlock& bytes, const juce::String& error)
{
    require (room.valid && error.isEmpty());
    require (room.audio.getNumChannels() == 1 || room.audio.getNumChannels() == 2);
    require (room.audio.getNumSamples() > 0 && (size_t) room.audio.getNumSamples() <= bytes.getSize());
    require (room.sampleRate > 0.0);
    require (room.type == "reverb" || room.type == "delay" || room.type == "eq");
    require (room.fileBytes == bytes);

    using namespace roomlimits;
    require (room.rt60Mid >= 0.0 && room.rt60Mid <= longestRt60);

    for (const auto& [t, g] : room.taps)
        require (t >= 0.0 && t <= latestTap && g >= -strongestTapGain && g <= strongestTapGain);

    for (const auto& [f, db] : room.tone)
        require (f >= 0.0 && f <= highestToneFrequency && db >= -loudestToneLevel && db <= loudestToneLevel);
}

void checkFailure (const EkkoraData& room, const juce::String& error)
{
    require (isOneOfTheMessages (error));
    // A failure leaves nothing behind: no audio, bytes, name, type, taps or tone.
    require (! room.valid && room.audio.getNumSamples() == 0 && room.fileBytes.isEmpty());
    require (room.name.isEmpty() && room.type.isEmpty() && room.taps.empty() && room.tone.empty());
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    const juce::MemoryBlock bytes (data, size);
    EkkoraData room;
    juce::String error;

    // Every input takes exactly one of the two checks, chosen by the parser's own answer.
    if (parseEkkora (bytes, room, error))
        checkSuccess (room, bytes, error);
    else
        checkFailure (room, error);

    return 0;
}
