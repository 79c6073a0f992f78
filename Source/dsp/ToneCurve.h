#pragma once

#include <utility>
#include <vector>

namespace ekkora
{

// Level per fractional-octave band of the whole response: points from 20 Hz up to 0.45 × sampleRate,
// spaced half a band apart, as (frequency in Hz, level in dB) with the mean over 100 … 10000 Hz
// taken out. Empty when 0.45 × sampleRate is 20 Hz or less, or when sampleRate or bandsPerOctave is
// not a positive finite number. Any thread but the audio thread.
std::vector<std::pair<double, double>> toneCurve (const std::vector<double>& ir, double sampleRate, double bandsPerOctave);

} // namespace ekkora
