/*
 * Measures how far the synthesized room's decay has fallen by the end of the response in each
 * analysis octave band. The reference is the decay start that the room analysis finds in the full
 * response after a round trip through float. The end level is the mean power of the decay-only
 * signal over the 50 ms before the 4 ms end fade. Both pass through the same octave filter, so
 * their dB difference matches band for band.
 */
#include "DecayEnd.h"

#include "dsp/Decibels.h"
#include "dsp/RoomAnalysis.h"

#include <algorithm>
#include <cmath>

namespace roomsynth
{
namespace
{
constexpr double windowSeconds = 0.05;
constexpr double fadeSeconds = 0.004;

std::vector<double> storedAsFloat (const std::vector<double>& x)
{
    std::vector<double> stored (x.size());
    // Rounding each sample to float and back gives the analysis what a stored file holds.
    std::transform (x.begin(), x.end(), stored.begin(), [] (double v) { return static_cast<double> (static_cast<float> (v)); });
    return stored;
}

double decayStartDb (const std::vector<double>& band, double sampleRate)
{
    std::vector<double> energy (band.size());
    std::transform (band.begin(), band.end(), energy.begin(), [] (double v) { return v * v; });
    // The analysis works on energy, so the samples are squared first.
    const auto onset = ekkora::findOnset (energy);
    return ekkora::findNoiseFloor (energy, onset, sampleRate).startDb;
}

double levelBeforeFadeDb (const std::vector<double>& band, double sampleRate)
{
    const auto fade = static_cast<std::size_t> (std::lround (fadeSeconds * sampleRate));
    const auto window = static_cast<std::size_t> (std::lround (windowSeconds * sampleRate));
    // The min guards short bands: a band shorter than the fade gives end 0 and an empty window.
    const auto end = band.size() - std::min (band.size(), fade);
    // At 48000 Hz, the fade is 192 samples and the window 2400, so a 96000-sample band is averaged
    // over samples 93408 to 95807.
    const auto start = end - std::min (end, window);
    double sum = 0.0;

    for (auto i = start; i < end; ++i)
        sum += band[i] * band[i];

    // An empty window passes 0 power instead of dividing by zero.
    return ekkora::dbPow (end > start ? sum / static_cast<double> (end - start) : 0.0);
}
} // namespace

std::vector<double> decayLeftAtEndDb (const SynthesizedRoom& room, double sampleRate)
{
    const auto stored = storedAsFloat (room.response);
    std::vector<double> left;

    for (const auto& [label, centre] : ekkora::octaveBands())
    {
        // The start comes from the stored full response, noise included, and the end from
        // room.decay alone.
        const double start = decayStartDb (ekkora::octaveBandFilter (stored, sampleRate, centre), sampleRate);
        // A start of -10 dB and an end of -70 dB give -60.
        left.push_back (levelBeforeFadeDb (ekkora::octaveBandFilter (room.decay, sampleRate, centre), sampleRate) - start);
    }

    return left;
}

} // namespace roomsynth
