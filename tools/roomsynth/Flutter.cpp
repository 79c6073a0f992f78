#include "Flutter.h"

#include "ImageSources.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace roomsynth
{
namespace
{
// The near-axial cone: paths within this of the pair's normal keep striking the pair's walls almost
// squarely and stay bunched into one echo per crossing; the rest belong to the diffuse tail.
constexpr double coneTangent = 0.3;

// Echoes this far (160 dB) below the direct sound are far below anything a stored sample keeps; in
// long files most of the cone's paths have struck the other walls often enough to be that quiet.
constexpr double negligibleDb = -160.0;

// Per surface, in dB, the most of its amplitude a path keeps at one strike, in the best band.
std::array<double, 6> strongestReflectionsDb (const RoomAcoustics& acoustics)
{
    std::array<double, 6> keptDb {};

    for (int s = 0; s < 6; ++s)
    {
        double kept = 0.0;

        for (int b = 0; b < bandCount; ++b)
            kept = std::max (kept, (1.0 - std::min (acoustics.absorption[s][b], 0.999)) * acoustics.specular[s][b]);

        keptDb[s] = 10.0 * std::log10 (std::max (kept, 1e-30));
    }

    return keptDb;
}

// An upper bound on a path's loudest band against the direct sound's, before the air takes its share.
double boundDb (const std::array<double, 6>& keptDb, const int (&hits)[6], double r, double directDistance)
{
    double db = 20.0 * std::log10 (directDistance / r);

    for (int s = 0; s < 6; ++s)
        db += keptDb[s] * hits[s];

    return db;
}

// Unit-area Gaussian spread of one echo over neighbouring samples, every band alike.
void addSpreadEcho (Canvas& canvas, double seconds, const BandValues& amplitude, double spreadSeconds)
{
    const double sigma = std::max (spreadSeconds * canvas.sampleRate, 0.3);
    const int reach = static_cast<int> (std::ceil (3.0 * sigma));
    const double centre = seconds * canvas.sampleRate;
    const double nearest = std::round (centre);
    std::vector<double> weights;
    double total = 0.0;

    for (int k = -reach; k <= reach; ++k)
    {
        weights.push_back (std::exp (-0.5 * std::pow ((nearest + k - centre) / sigma, 2.0)));
        total += weights.back();
    }

    for (int k = -reach; k <= reach; ++k)
        for (int b = 0; b < bandCount; ++b)
            canvas.addToBand (b, (nearest + k) / canvas.sampleRate, amplitude[b] * weights[static_cast<std::size_t> (k + reach)] / total);
}
} // namespace

void addFlutter (const RoomModel& model, const RoomAcoustics& acoustics, Canvas& canvas)
{
    const int axis = model.flutter.axis;

    if (axis < 0)
        return;

    const double span = model.size[axis];
    const double start = acoustics.earlySeconds;
    const double end = canvas.secondsAt (canvas.length - 1);
    const double reach = end * speedOfSound;
    const int across[2] = { (axis + 1) % 3, (axis + 2) % 3 };
    const auto first = axisImages (model.source[across[0]], model.listener[across[0]], model.size[across[0]], coneTangent * reach);
    const auto second = axisImages (model.source[across[1]], model.listener[across[1]], model.size[across[1]], coneTangent * reach);
    const auto along = axisImages (model.source[axis], model.listener[axis], span, reach);
    const auto keptDb = strongestReflectionsDb (acoustics);
    const double directDistance = acoustics.directSeconds * speedOfSound;

    for (const auto& a : along)
    {
        const double cone = coneTangent * std::abs (a.offset);

        for (const auto& u : first)
        {
            if (std::abs (u.offset) > cone)
                continue;

            for (const auto& v : second)
            {
                if (u.offset * u.offset + v.offset * v.offset > cone * cone)
                    continue;

                const double r = std::sqrt (a.offset * a.offset + u.offset * u.offset + v.offset * v.offset);
                const double seconds = r / speedOfSound;

                // The image sources carry the same paths until they stop; these take over as they fade.
                const double takeOver = 1.0 - earlyShare (acoustics, seconds);

                if (seconds > end || takeOver <= 0.0)
                    continue;

                int hits[6] = {};
                hits[2 * axis] = a.lowHits;
                hits[2 * axis + 1] = a.highHits;
                hits[2 * across[0]] = u.lowHits;
                hits[2 * across[0] + 1] = u.highHits;
                hits[2 * across[1]] = v.lowHits;
                hits[2 * across[1] + 1] = v.highHits;

                if (boundDb (keptDb, hits, r, directDistance) < negligibleDb)
                    continue;

                auto gain = specularPathGain (model, acoustics, r, hits);

                for (auto& g : gain)
                    g *= std::sqrt (takeOver);

                const double spread = model.flutter.smearMs * 0.001 * (1.0 + (seconds - start) / 0.5);
                addSpreadEcho (canvas, seconds, gain, spread);
            }
        }
    }
}

} // namespace roomsynth
