/*
 * Adds the diffuse tail to every band of the canvas, from the first reflection to the end. One
 * Gaussian draw per sample is shared by all bands. Each band scales it to the square root of its
 * reverberant power times the share the image sources leave out, ramped up over 3 ms.
 */
#include "DiffuseTail.h"

#include "ImageSources.h"

#include <algorithm>
#include <cmath>

namespace roomsynth
{

void addDiffuseTail (const RoomModel& model, const RoomAcoustics& acoustics, double firstReflection, Canvas& canvas, Random& random)
{
    // The mean free path is 4V/S: 100 m³ with 130 m² of surface gives about 3.08 m.
    const double meanFreePath = 4.0 * acoustics.volume / acoustics.area;
    const double riseSeconds = 0.003;

    for (auto i = canvas.indexAt (firstReflection); i < canvas.length; ++i)
    {
        const double t = canvas.secondsAt (i);
        const double rise = std::min (1.0, (t - firstReflection) / riseSeconds);
        // This is the distance travelled so far divided by the mean free path, the average
        // reflection order by time t.
        const double meanOrder = speedOfSound * t / meanFreePath;
        const double specular = earlyShare (acoustics, t);
        // √(1/rate) keeps the power per second independent of the rate. indexAt rounds, so t can
        // fall just before firstReflection; the negative rise that results is clamped to 0.
        const double noise = random.gaussian() * std::sqrt (std::max (0.0, rise) / canvas.sampleRate);

        for (int b = 0; b < bandCount; ++b)
        {
            // Scattering 0.2 after 5 orders, with a specular share of 1, leaves 0.8^5 ≈ 0.33 to
            // the image sources and 0.67 to the tail.
            const double scattered = 1.0 - specular * std::pow (1.0 - acoustics.scattering[b], meanOrder);
            // Amplitude is the square root of power, and pathTransmission scales each band alike
            // at every sample.
            canvas.bands[static_cast<std::size_t> (b)][i] += noise * model.pathTransmission[static_cast<std::size_t> (b)]
                                                              * std::sqrt (reverberantPower (acoustics, b, t) * scattered);
        }
    }
}

} // namespace roomsynth
