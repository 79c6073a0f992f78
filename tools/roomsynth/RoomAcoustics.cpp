/*
 * Derives a RoomAcoustics from a RoomModel: volume, per-surface and area-weighted absorption,
 * Eyring rt60 including air, per-band scattering, the specular share of each surface, the direct
 * delay, the early window and the modal limit. reverberantPower then reads volume and rt60 from
 * that result.
 */
#include "RoomAcoustics.h"

#include <algorithm>
#include <cmath>

namespace roomsynth
{
namespace
{
constexpr double pi = 3.14159265358979323846;

double surfaceArea (const Vec3& size, int surface)
{
    // Surfaces come in pairs per axis, so surface / 2 is the axis; the pair normal to x has area
    // y·z.
    const int axis = surface / 2;
    return axis == 0 ? size.y * size.z : axis == 1 ? size.x * size.z : size.x * size.y;
}

double distance (const Vec3& a, const Vec3& b)
{
    return std::sqrt ((a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y) + (a.z - b.z) * (a.z - b.z));
}

// Scattering grows with frequency: walls and furniture are rough against short wavelengths.
BandValues scatteringByBand (double atOneKilohertz)
{
    BandValues s {};

    for (int b = 0; b < bandCount; ++b)
        s[b] = std::clamp (atOneKilohertz * std::sqrt (bandCentre (b) / 1000.0), 0.02, 0.95);

    return s;
}
} // namespace

BandValues Surface::absorption() const
{
    BandValues alpha {};

    for (const auto& [material, share] : parts)
        for (int b = 0; b < bandCount; ++b)
            alpha[b] += share * material.absorption[b];

    return alpha;
}

RoomAcoustics analyseModel (const RoomModel& model)
{
    RoomAcoustics acoustics;
    acoustics.volume = model.size.x * model.size.y * model.size.z;

    for (int s = 0; s < 6; ++s)
    {
        const double area = surfaceArea (model.size, s);
        acoustics.area += area;
        acoustics.absorption[s] = model.surfaces[s].absorption();

        for (int b = 0; b < bandCount; ++b)
            acoustics.meanAbsorption[b] += area * acoustics.absorption[s][b];
    }

    for (int b = 0; b < bandCount; ++b)
    {
        acoustics.meanAbsorption[b] /= acoustics.area;
        // Eyring's loss is −S·ln(1 − ᾱ); the 0.99 cap keeps the logarithm finite when every
        // surface is open.
        const double surfaceLoss = -acoustics.area * std::log (1.0 - std::min (acoustics.meanAbsorption[b], 0.99));
        acoustics.rt60[b] = 0.161 * acoustics.volume / (surfaceLoss + 4.0 * airAttenuation()[b] * acoustics.volume);
    }

    acoustics.scattering = scatteringByBand (model.scattering);

    for (int s = 0; s < 6; ++s)
        for (int b = 0; b < bandCount; ++b)
            acoustics.specular[s][b] = s / 2 == model.flutter.axis ? 1.0 - model.flutter.lossPerBounce : 1.0 - acoustics.scattering[b];
    acoustics.directSeconds = distance (model.source, model.listener) / speedOfSound;

    // The reflections have mixed into a diffuse field after about √V milliseconds; a few times
    // that keeps the distinct early pattern and its first repeats.
    const double mixing = std::sqrt (acoustics.volume) / 1000.0;
    // Example: V = 60 m³ gives √V ≈ 7.75 ms; three times that is 23 ms, which is clamped up to 40
    // ms.
    acoustics.earlySeconds = model.earlyMs > 0.0 ? model.earlyMs / 1000.0 : std::clamp (3.0 * mixing, 0.04, 0.15);

    const double midRt60 = 0.5 * (acoustics.rt60[3] + acoustics.rt60[4]);
    // Bands 3 and 4 are 500 Hz and 1 kHz in the material table. With T = 0.5 s and V = 60 m³,
    // 2000·√(0.5/60) ≈ 183 Hz, so the automatic limit is 365 Hz. A limit below 90 Hz turns the
    // modes off (0).
    const double schroederHz = 2000.0 * std::sqrt (midRt60 / acoustics.volume);
    const double modal = model.modalLimitHz >= 0.0 ? model.modalLimitHz : std::min (2.0 * schroederHz, 1000.0);
    acoustics.modalLimitHz = modal >= 90.0 ? modal : 0.0;
    return acoustics;
}

double reverberantPower (const RoomAcoustics& acoustics, int band, double seconds)
{
    // 13.8155… is ln 10⁶, so the energy falls by 60 dB in rt60 seconds.
    return speedOfSound / (4.0 * pi * acoustics.volume) * std::exp (-13.815510557964274 * seconds / acoustics.rt60[band]);
}

} // namespace roomsynth
