#pragma once

// Rooms made to order for the engine tests: exact samples, rate, channels and metadata, so each
// test can predict what the build pipeline must make of them.

#include "PluginProcessor.h"
#include "common/SetParameter.h"
#include "rooms/EkkoraData.h"
#include "rooms/RoomBytes.h"

#include <string>
#include <utility>
#include <vector>

namespace fixtures
{
struct RoomSpec
{
    std::vector<float> left;
    std::vector<float> right; // empty for a mono room
    uint32_t rate = 48000;
    std::string type = "reverb";
    double rt60Mid = 1.0;
    std::vector<std::pair<double, double>> taps;
    std::vector<std::pair<double, double>> tone;
    std::string name = "Test Room";
};

inline std::string number (double v)
{
    return juce::String (v, 10).toStdString();
}

inline std::string metadata (const RoomSpec& spec)
{
    std::string taps, tone;

    for (const auto& [t, g] : spec.taps)
        taps += (taps.empty() ? "" : ",") + std::string (R"({"t":)") + number (t) + R"(,"g":)" + number (g) + "}";

    for (const auto& [f, db] : spec.tone)
        tone += (tone.empty() ? "" : ",") + std::string ("[") + number (f) + "," + number (db) + "]";

    return R"({"format":"ekkora","version":1,"name":")" + spec.name + R"(","creator":"tester","type":")" + spec.type
           + R"(","rt60_mid":)" + number (spec.rt60Mid) + R"(,"taps":[)" + taps + R"(],"tone":[)" + tone
           + R"(],"grade":"B"})";
}

inline juce::MemoryBlock roomBytes (const RoomSpec& spec)
{
    using namespace roombytes;

    if (spec.right.empty())
        return block (canonicalRoom (metadata (spec), spec.left, spec.rate));

    std::vector<float> interleaved;

    for (size_t i = 0; i < spec.left.size(); ++i)
    {
        interleaved.push_back (spec.left[i]);
        interleaved.push_back (spec.right[i]);
    }

    return block (riff (floatFmt (2, spec.rate) + ekrm (metadata (spec)) + data (floatSamples (interleaved))));
}

// A decaying noise burst with its peak at `peak`, the shape of a real response.
inline std::vector<float> decayingNoise (int frames, int peak, double rate, double rt60, juce::int64 seed)
{
    juce::Random random (seed);
    std::vector<float> samples ((size_t) frames, 0.0f);

    for (int i = 0; i < frames; ++i)
    {
        const double noise = random.nextFloat() * 2.0 - 1.0;
        const double envelope = i < peak ? 0.1 : std::pow (10.0, -3.0 * (i - peak) / (rt60 * rate));
        samples[(size_t) i] = (float) (0.5 * noise * envelope);
    }

    samples[(size_t) peak] = 1.0f;
    return samples;
}

inline bool load (EkkoraProcessor& processor, const RoomSpec& spec, bool applyRoomMode = true)
{
    juce::String error;
    return processor.loadBytes (roomBytes (spec), error, applyRoomMode);
}

using ::setParameter;

inline float valueOf (EkkoraProcessor& processor, const char* id)
{
    return processor.apvts.getRawParameterValue (id)->load();
}

// Takes what a build left waiting in a mailbox, so a test can look at it.
inline std::unique_ptr<PendingIR> takeRecord (IRMailbox& mailbox)
{
    return std::unique_ptr<PendingIR> (mailbox.take());
}

inline std::vector<float> channel (const PendingIR& record, int c)
{
    const float* p = record.buffer.getReadPointer (c);
    return { p, p + record.buffer.getNumSamples() };
}
} // namespace fixtures
