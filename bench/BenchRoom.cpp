/*
 * Builds the benchmarks' shared fixture: the starter room's bytes, a processor loaded with them
 * and prepared for offline rendering, and the three responses its rebuilds post. Failures throw
 * std::runtime_error carrying the error text.
 */
#include "BenchRoom.h"

#include "StarterRooms.h"

#include <stdexcept>

juce::String longestStarterName()
{
    return "concrete-stairwell";
}

juce::MemoryBlock longestStarterBytes()
{
    juce::MemoryBlock bytes;
    juce::String error;

    if (! findStarterRoom (longestStarterName(), bytes, error))
        throw std::runtime_error (error.toStdString());

    return bytes;
}

void setParameter (EkkoraProcessor& processor, const char* id, float value)
{
    auto* parameter = processor.apvts.getParameter (id);
    // Parameters take normalised values, so the plain value is converted through the parameter's
    // own range first.
    parameter->setValueNotifyingHost (parameter->convertTo0to1 (value));
}

std::unique_ptr<EkkoraProcessor> preparedProcessor (int mode, float size, int blockSize, double sampleRate)
{
    auto processor = std::make_unique<EkkoraProcessor>();
    setParameter (*processor, "mode", (float) mode);
    setParameter (*processor, "size", size);
    juce::String error;

    // Short-circuits: a failed load skips preparing, and either error is thrown with its message.
    if (! processor->loadBytes (longestStarterBytes(), error, false)
        || ! prepareForOfflineRender (*processor, 2, { sampleRate, blockSize, {} }, error))
        throw std::runtime_error (error.toStdString());

    return processor;
}

BuiltResponses buildResponses (EkkoraProcessor& processor)
{
    processor.rebuildReverb();
    processor.rebuildRoom();
    processor.rebuildEq();
    // Each mailbox's pending response is wrapped in a unique_ptr, so the caller owns all three.
    return { std::unique_ptr<PendingIR> (processor.reverbMailbox.take()),
             std::unique_ptr<PendingIR> (processor.roomMailbox.take()),
             std::unique_ptr<PendingIR> (processor.eqMailbox.take()) };
}
