#include "build/ReverbResponse.h"

#include "build/RoomChannels.h"
#include "dsp/Peak.h"
#include "dsp/Resample.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr double lnThousand = 6.9078; // -60 dB in nepers: the decay that defines a reverberation time
constexpr int decayCurvePoints = 300;
constexpr float decayCurveFloor = -90.0f;

// Steepens the decay after the peak so that what fell by 60 dB in `measured` seconds does so in
// `wanted` seconds; the build-up before the peak keeps its shape.
void shortenDecay (std::vector<double>& left, std::vector<double>& right, std::size_t peak, double measured,
                   double wanted, double rate)
{
    const double k = (1.0 / wanted - 1.0 / measured) * -lnThousand;

    for (std::size_t j = peak; j < left.size(); ++j)
    {
        const double gain = std::exp ((double) (j - peak) * k / rate);
        left[j] *= gain;
        right[j] *= gain;
    }
}

// Schroeder's backward-integrated energy from the peak on, in dB against the whole decay, at the
// display's 300 points (the room analysis integrates with its noise floor taken out instead).
std::vector<float> decayCurveForDisplay (const std::vector<double>& x, std::size_t peak)
{
    const std::size_t n = x.size();
    std::vector<double> energy (n + 1, 0.0);

    for (std::size_t i = n; i-- > peak;)
        energy[i] = energy[i + 1] + x[i] * x[i];

    const double reference = std::max (energy[peak], 1e-30);
    std::vector<float> curve;
    curve.reserve (decayCurvePoints);

    for (std::size_t q = 0; q < (std::size_t) decayCurvePoints; ++q)
    {
        const std::size_t index = peak + (n - 1 - peak) * q / (decayCurvePoints - 1);
        const double db = 10.0 * std::log10 (std::max (energy[index], 1e-30) / reference);
        curve.push_back (std::max ((float) db, decayCurveFloor));
    }

    return curve;
}
} // namespace

ReverbResponse buildReverbResponse (const EkkoraData& room, double size, double decay)
{
    ReverbResponse reverb;
    const double rate = room.sampleRate;
    auto& left = reverb.left;
    auto& right = reverb.right;
    left = roomChannel (room, 0, 0, room.audio.getNumSamples());
    right = secondRoomChannel (room, 0, room.audio.getNumSamples(), left);

    if (std::abs (size - 1.0) > 0.001)
    {
        left = ekkora::resample (left, 1.0 / size);
        right = ekkora::resample (right, 1.0 / size);
    }

    const std::size_t peak = ekkora::peakIndex (left.data(), left.size());
    const std::size_t length = left.size();
    const double measured = size * (room.rt60Mid > 0.05 ? room.rt60Mid : 1.0);

    if (decay < 0.999 && peak < length)
        shortenDecay (left, right, peak, measured, decay * measured, rate);

    reverb.decayCurve = length > 0 ? decayCurveForDisplay (left, peak) : std::vector<float> (decayCurvePoints, 0.0f);
    reverb.irSeconds = (double) (length - std::min (peak, length)) / rate;
    reverb.rt60 = decay * measured;
    return reverb;
}
