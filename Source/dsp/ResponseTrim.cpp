/*
 * Cuts a response where its decay sinks into noise and fades the new end so the cut makes no
 * click. noiseFloorCut squares the samples into energy and asks the room analysis for the onset
 * and the noise-floor cross point. cutWithFade copies that many samples and applies the fade, and
 * trimAtNoiseFloor chains the two.
 */
#include "dsp/ResponseTrim.h"

#include "dsp/Constants.h"
#include "dsp/RoomAnalysis.h"

#include <algorithm>
#include <cmath>

namespace ekkora
{
namespace
{
constexpr double longestFadeSeconds = 0.010;
}

std::size_t noiseFloorCut (const std::vector<double>& response, double sampleRate)
{
    std::vector<double> energy (response.size());
    std::transform (response.begin(), response.end(), energy.begin(), [] (double v) { return v * v; });

    const auto onset = findOnset (energy);
    const auto cross = findNoiseFloor (energy, onset, sampleRate).crossIndex;
    // A cross point at or before the onset keeps the whole length.
    return cross > onset ? std::min (cross, response.size()) : response.size();
}

std::vector<double> cutWithFade (const std::vector<double>& response, std::size_t length, double sampleRate)
{
    std::vector<double> cut (response.begin(), response.begin() + static_cast<std::ptrdiff_t> (std::min (length, response.size())));
    // At 48 kHz a 2000-sample cut fades min(480, 200) = 200 samples.
    const auto fade = static_cast<std::size_t> (std::min (longestFadeSeconds * sampleRate, 0.1 * static_cast<double> (cut.size())));

    // k = 0 is the last sample, weighted 0, and the weight rises towards 1 as k nears fade.
    for (std::size_t k = 0; k < fade; ++k)
        cut[cut.size() - 1 - k] *= 0.5 - 0.5 * std::cos (pi * static_cast<double> (k) / static_cast<double> (fade));

    return cut;
}

std::vector<double> trimAtNoiseFloor (const std::vector<double>& response, double sampleRate)
{
    return cutWithFade (response, noiseFloorCut (response, sampleRate), sampleRate);
}

} // namespace ekkora
