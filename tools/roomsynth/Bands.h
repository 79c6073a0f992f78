#pragma once

#include <array>

namespace roomsynth
{

// The model works in nine octave bands, 62.5 Hz … 16 kHz: the eight bands of the room files and one
// above them, so the top octave of a 32 kHz response gets its own (much faster) air absorption.
constexpr int bandCount = 9;
using BandValues = std::array<double, bandCount>;

double bandCentre (int band);

// Linear in log-frequency between band centres, held flat outside them.
double interpolateBands (const BandValues& values, double hz);

// How much of each band reaches frequency hz: raised-cosine weights over log-frequency between
// neighbouring centres that add up to exactly 1 at every frequency.
BandValues bandWeights (double hz);

// Intensity attenuation of air at 20 °C and 50 % relative humidity, per metre.
const BandValues& airAttenuation();

} // namespace roomsynth
