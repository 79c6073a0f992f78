#pragma once

#include <cstddef>
#include <functional>
#include <vector>

namespace ekkora
{

// The response of a system to a sweep at every time shift, negative shifts included: samples[zeroIndex]
// is the response at the moment the sweep's first sample was played. An exponential sweep puts the
// harmonic distortion products at negative times, before zeroIndex.
struct TwoSidedResponse
{
    std::vector<double> samples;
    std::size_t zeroIndex = 0;
};

// Deconvolves a recording of sweep with the sweep's inverse filter: the recording's spectrum times
// conj(S) / (|S|² + ε), S the sweep's own spectrum (fades and all), which is what the time-reversed,
// 6-dB-per-octave tilted sweep approximates. ε is tiny where the sweep has energy (the band where its
// power lies within 60 dB of its peak) and rises to |S|'s peak over a third of an octave outside, so
// that frequencies the sweep never played add no noise. The recording must start no later than the
// sweep did. The result holds the sweep's length before zero and the recording's length minus the
// sweep's after it (what every frequency of the sweep has reached). Empty when either signal is
// empty or the recording is not longer than the sweep. progress, when given, receives the fraction
// done. Any thread but the audio thread.
TwoSidedResponse deconvolveSweep (const std::vector<double>& recording, const std::vector<double>& sweep,
                                  const std::function<void (double)>& progress = {});

// The linear impulse response from a deconvolution: everything from time zero on, so the harmonic
// distortion products before it are cut off. Any thread.
std::vector<double> linearResponse (const TwoSidedResponse& response);

} // namespace ekkora
