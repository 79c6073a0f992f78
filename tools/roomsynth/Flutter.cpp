#include "Flutter.h"

#include "ImageSources.h"

#include <algorithm>
#include <cmath>

namespace roomsynth
{
namespace
{
// Unit-area Gaussian spread of one echo over neighbouring samples.
void addSpreadEcho (Canvas& canvas, int band, double seconds, double amplitude, double spreadSeconds)
{
    const double sigma = std::max (spreadSeconds * canvas.sampleRate, 0.3);
    const int reach = static_cast<int> (std::ceil (3.0 * sigma));
    const double centre = seconds * canvas.sampleRate;
    const double nearest = std::round (centre);
    double total = 0.0;

    for (int k = -reach; k <= reach; ++k)
        total += std::exp (-0.5 * std::pow ((nearest + k - centre) / sigma, 2.0));

    for (int k = -reach; k <= reach; ++k)
    {
        const double weight = std::exp (-0.5 * std::pow ((nearest + k - centre) / sigma, 2.0)) / total;
        canvas.addToBand (band, (nearest + k) / canvas.sampleRate, amplitude * weight);
    }
}
} // namespace

double flutterShare (const RoomModel& model, const RoomAcoustics& acoustics, double seconds)
{
    return model.flutter.axis < 0 ? 0.0 : model.flutter.share * (1.0 - earlyShare (acoustics, seconds));
}

BandValues flutterRt60 (const RoomModel& model, const RoomAcoustics& acoustics)
{
    const int axis = model.flutter.axis;
    const double span = model.size[axis];
    BandValues rt60 {};

    for (int b = 0; b < bandCount; ++b)
    {
        const double alpha = 0.5 * (acoustics.absorption[2 * axis][b] + acoustics.absorption[2 * axis + 1][b]);
        const double lossPerBounce = -std::log ((1.0 - alpha) * (1.0 - model.flutter.lossPerBounce));
        const double rate = speedOfSound / span * lossPerBounce + speedOfSound * airAttenuation()[b];
        rt60[b] = std::max (13.815510557964274 / rate, acoustics.rt60[b]);
    }

    return rt60;
}

void addFlutter (const RoomModel& model, const RoomAcoustics& acoustics, Canvas& canvas)
{
    const int axis = model.flutter.axis;

    if (axis < 0)
        return;

    const auto rt60 = flutterRt60 (model, acoustics);
    const double span = model.size[axis];
    const double start = acoustics.earlySeconds;
    const double end = canvas.secondsAt (canvas.length - 1);
    double across = 0.0;

    for (int other = 0; other < 3; ++other)
        if (other != axis)
            across += std::pow (model.source[other] - model.listener[other], 2.0);

    // Both mirror series together bring one echo per crossing of the room: span / c apart.
    const double crossing = span / speedOfSound;
    const int last = static_cast<int> (end * speedOfSound / (2.0 * span)) + 2;

    for (int n = 0; n <= last; ++n)
    {
        for (int q = 0; q <= 1; ++q)
        {
            for (int sign : { 1, -1 })
            {
                if (n == 0 && sign < 0)
                    continue;

                const double offset = (1 - 2 * q) * model.source[axis] + sign * 2.0 * n * span - model.listener[axis];
                const double seconds = std::sqrt (offset * offset + across) / speedOfSound;
                const double takeOver = flutterShare (model, acoustics, seconds);

                if (seconds > end || takeOver <= 0.0)
                    continue;

                const double age = std::max (0.0, seconds - start);
                const double spread = model.flutter.smearMs * 0.001 * (1.0 + age / 0.5);

                for (int b = 0; b < bandCount; ++b)
                {
                    const double energy = reverberantPower (acoustics, b, start) * crossing
                                          * std::exp (-13.815510557964274 * age / rt60[b]) * takeOver;
                    addSpreadEcho (canvas, b, seconds, model.pathTransmission[static_cast<std::size_t> (b)] * std::sqrt (energy), spread);
                }
            }
        }
    }
}

} // namespace roomsynth
