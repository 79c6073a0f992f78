/*
 * Builds the early part of the impulse response. For each axis, axisImages lists the mirror
 * positions of the source that lie within the distance sound covers in earlySeconds.
 * addImageSources then combines every x, y, z triple into a 3-D image and drops those beyond that
 * reach. Each remaining image gets a random delay for its reflection order, a per-band gain from
 * specularPathGain and a fade from earlyShare, and becomes one impulse per band on the canvas. A
 * Gaussian is drawn for every reflected image inside reach, so the loop order fixes which numbers
 * each image gets for a given seed.
 */
#include "ImageSources.h"

#include <cmath>
#include <limits>

namespace roomsynth
{
namespace
{
constexpr double pi = 3.14159265358979323846;
} // namespace

std::vector<AxisImage> axisImages (double source, double listener, double size, double reach)
{
    std::vector<AxisImage> images;
    // Images sit at 2n·size, so this many repeats covers the reach on both sides, with one spare
    // for the mirrored copy; with a reach of 20.58 m and a size of 5 m, ceil(2.058) + 1 = 4 and n
    // runs from −4 to 4, giving 18 candidates.
    const int limit = static_cast<int> (std::ceil (reach / (2.0 * size))) + 1;

    for (int n = -limit; n <= limit; ++n)
    {
        for (int q = 0; q <= 1; ++q)
        {
            // q = 1 mirrors the source through the low wall, and adding 2n·size repeats the pair;
            // for example n = 0, q = 1 gives −source with one low-wall hit, and n = 1, q = 1 gives
            // 2·size − source with one high-wall hit.
            const double coordinate = (1 - 2 * q) * source + 2.0 * n * size;
            const double offset = coordinate - listener;

            if (std::abs (offset) <= reach)
                images.push_back ({ offset, std::abs (n - q), std::abs (n) });
        }
    }

    return images;
}

BandValues specularPathGain (const RoomModel& model, const RoomAcoustics& acoustics, double r, const int (&hits)[6])
{
    BandValues gain {};

    for (int b = 0; b < bandCount; ++b)
    {
        // Spherical spreading is 1/(4πr); half the air exponent turns the energy coefficient into
        // an amplitude factor.
        double g = model.pathTransmission[b] / (4.0 * pi * r) * std::exp (-0.5 * airAttenuation()[b] * r);

        for (int s = 0; s < 6; ++s)
            if (hits[s] > 0)
                g *= std::pow ((1.0 - std::min (acoustics.absorption[s][b], 0.999)) * acoustics.specular[s][b], 0.5 * hits[s]);

        gain[b] = g;
    }

    return gain;
}

double earlyShare (const RoomAcoustics& acoustics, double seconds)
{
    const double stop = acoustics.earlySeconds;
    // The fade lasts at most 20 ms and at most a third of the window. With earlySeconds 0.06, the
    // share is 1 up to 0.04 s and 0 from 0.06 s; at 0.05 s it is cos²(π/4) = 0.5.
    const double fade = std::min (0.02, stop / 3.0);

    if (seconds <= stop - fade)
        return 1.0;

    if (seconds >= stop)
        return 0.0;

    const double c = std::cos (0.5 * pi * (seconds - (stop - fade)) / fade);
    return c * c;
}

double addImageSources (const RoomModel& model, const RoomAcoustics& acoustics, Canvas& canvas, Random& random)
{
    const double reach = speedOfSound * acoustics.earlySeconds;
    std::array<std::vector<AxisImage>, 3> images;

    for (int axis = 0; axis < 3; ++axis)
        images[static_cast<std::size_t> (axis)] = axisImages (model.source[axis], model.listener[axis], model.size[axis], reach);

    double firstReflection = std::numeric_limits<double>::max();

    for (const auto& ix : images[0])
    {
        for (const auto& iy : images[1])
        {
            // This drops x–y pairs already beyond reach before the inner z loop runs.
            if (ix.offset * ix.offset + iy.offset * iy.offset > reach * reach)
                continue;

            for (const auto& iz : images[2])
            {
                const double r = std::sqrt (ix.offset * ix.offset + iy.offset * iy.offset + iz.offset * iz.offset);

                if (r > reach)
                    continue;

                const int hits[6] = { ix.lowHits, ix.highHits, iy.lowHits, iy.highHits, iz.lowHits, iz.highHits };
                const int order = hits[0] + hits[1] + hits[2] + hits[3] + hits[4] + hits[5];
                // The spread grows with the square root of the reflection order. The direct sound
                // (order 0) is never moved, and the absolute value below only ever delays an
                // arrival.
                const double jitter = order > 0 ? random.gaussian() * model.jitterMs * 0.001 * std::sqrt (static_cast<double> (order)) : 0.0;
                const double seconds = r / speedOfSound + std::abs (jitter);
                const double share = earlyShare (acoustics, seconds);

                if (share <= 0.0)
                    continue;

                if (order > 0)
                    firstReflection = std::min (firstReflection, seconds);

                const auto gain = specularPathGain (model, acoustics, r, hits);

                for (int b = 0; b < bandCount; ++b)
                    canvas.addToBand (b, seconds, std::sqrt (share) * gain[b]);
            }
        }
    }

    return firstReflection;
}

} // namespace roomsynth
