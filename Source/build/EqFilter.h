#pragma once

#include "rooms/EkkoraData.h"

#include <utility>
#include <vector>

using ToneCurvePoints = std::vector<std::pair<double, double>>;

// The tone curve the EQ follows: the room's own at 1/6 octave when it carries one, otherwise measured
// from its audio (1/3 octave when smoothing is 1, else 1/6). Any thread.
ToneCurvePoints eqToneCurve (const EkkoraData& room, int smoothing);

// A mono FIR filter at the session's rate and the latency it adds.
struct EqFilter
{
    std::vector<double> taps;
    int latency = 0;
};

// The filter that applies the curve scaled by amount (-1 … 1, negative inverts it), each band held
// within ±18 dB: linear phase (Hann-windowed, half its length of latency) or minimum phase (no
// latency). Any thread.
EqFilter designEqFilter (const ToneCurvePoints& curve, double amount, bool linearPhase, double sessionRate);
