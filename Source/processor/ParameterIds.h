#pragma once

#include <juce_core/juce_core.h>

// The parameters' IDs, as hosts, saved sessions, the window and the tools know them.
namespace ParameterIds
{
inline constexpr const char* mode = "mode";
inline constexpr const char* mix = "mix";
inline constexpr const char* predelay = "predelay";
inline constexpr const char* size = "size";
inline constexpr const char* decay = "decay";
inline constexpr const char* tone = "tone";
inline constexpr const char* width = "width";
inline constexpr const char* division = "division";
inline constexpr const char* sync = "sync";
inline constexpr const char* timeMs = "timeMs";
inline constexpr const char* feedback = "feedback";
inline constexpr const char* room = "room";
inline constexpr const char* eqAmount = "eqAmount";
inline constexpr const char* eqLinear = "eqLinear";
inline constexpr const char* eqSmooth = "eqSmooth";

// In the order the processor declares them.
inline constexpr const char* all[] = { mode, mix,      predelay, size,     decay,    tone,     width,   division,
                                       sync, timeMs,   feedback, room,     eqAmount, eqLinear, eqSmooth };
} // namespace ParameterIds

// The three ways a room plays, by the index of the "mode" parameter.
enum class Mode
{
    reverb = 0,
    delay = 1,
    eq = 2
};

// The mode a raw "mode" value selects: the nearest index, held to the three.
inline Mode modeOfValue (float rawValue) noexcept
{
    return static_cast<Mode> (juce::jlimit (0, 2, juce::roundToInt (rawValue)));
}
