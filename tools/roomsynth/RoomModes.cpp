#include "RoomModes.h"

#include <algorithm>
#include <cmath>
#include <complex>

namespace roomsynth
{
namespace
{
constexpr double pi = 3.14159265358979323846;

double geometricDamping (const RoomAcoustics& acoustics, const Vec3& size, const int (&n)[3], double hz);

struct Mode
{
    double hz = 0.0;
    double amplitude = 0.0; // of sin(ωt) in the continuous response
    double damping = 0.0;   // amplitude decay per second
};

// Waves of mode n travel at direction cosines n_i / (L_i |k|); wall pair i then takes energy at a
// rate c · cosθ_i · (α₁ + α₂) / (2 L_i), half that in amplitude. Grazing walls still take a little,
// and furniture and uneven walls couple the modes, pulling each half-way to the room's own decay.
double modeDamping (const RoomAcoustics& acoustics, const Vec3& size, const int (&n)[3], double hz)
{
    return 0.5 * geometricDamping (acoustics, size, n, hz) + 0.5 * 6.907755278982137 / interpolateBands (acoustics.rt60, hz);
}

double geometricDamping (const RoomAcoustics& acoustics, const Vec3& size, const int (&n)[3], double hz)
{
    const double k = std::sqrt (std::pow (n[0] / size.x, 2.0) + std::pow (n[1] / size.y, 2.0) + std::pow (n[2] / size.z, 2.0));
    double damping = 0.5 * speedOfSound * interpolateBands (airAttenuation(), hz);

    for (int axis = 0; axis < 3; ++axis)
    {
        const double cosine = std::max (n[axis] / size[axis] / k, 0.2);
        const double alpha = interpolateBands (acoustics.absorption[2 * axis], hz) + interpolateBands (acoustics.absorption[2 * axis + 1], hz);
        damping += 0.25 * speedOfSound * cosine * alpha / size[axis];
    }

    return damping;
}

// Below its lowest mode a closed room is a pressure chamber: the source compresses all of its air
// at once, so against the free field the level rises by 12 dB per octave towards low frequencies
// until the gaps, vents and openings let the pressure out. That is the room's (0, 0, 0) mode, moved
// up from 0 Hz to the Helmholtz frequency of the room's air against the air in its leaks, and so
// damped by them that it hardly rings (Q 1/√2); well above that it tends to c² / (V ω²).
Mode pressureMode (const RoomModel& model, const RoomAcoustics& acoustics)
{
    const double natural = 2.0 * pi * model.leakHz;
    const double ringing = natural / std::sqrt (2.0);
    return { ringing / (2.0 * pi), speedOfSound * speedOfSound / (acoustics.volume * ringing), ringing };
}

std::vector<Mode> findModes (const RoomModel& model, const RoomAcoustics& acoustics, double maxHz)
{
    std::vector<Mode> modes;
    const auto& size = model.size;
    int limit[3];

    for (int axis = 0; axis < 3; ++axis)
        limit[axis] = static_cast<int> (2.0 * maxHz * size[axis] / speedOfSound) + 1;

    for (int nx = 0; nx <= limit[0]; ++nx)
    {
        for (int ny = 0; ny <= limit[1]; ++ny)
        {
            for (int nz = 0; nz <= limit[2]; ++nz)
            {
                const int n[3] = { nx, ny, nz };
                const double hz = 0.5 * speedOfSound * std::sqrt (std::pow (nx / size.x, 2.0) + std::pow (ny / size.y, 2.0) + std::pow (nz / size.z, 2.0));

                if (hz <= 0.0 || hz > maxHz)
                    continue;

                double shape = 1.0, normalisation = 1.0;

                for (int axis = 0; axis < 3; ++axis)
                {
                    shape *= std::cos (n[axis] * pi * model.source[axis] / size[axis]) * std::cos (n[axis] * pi * model.listener[axis] / size[axis]);
                    normalisation *= n[axis] == 0 ? 1.0 : 2.0;
                }

                const double omega = 2.0 * pi * hz;
                modes.push_back ({ hz, speedOfSound * speedOfSound * normalisation * shape / (acoustics.volume * omega),
                                   modeDamping (acoustics, size, n, hz) });
            }
        }
    }

    return modes;
}
} // namespace

int addRoomModes (const RoomModel& model, const RoomAcoustics& acoustics, Canvas& canvas)
{
    if (acoustics.modalLimitHz <= 0.0)
        return 0;

    auto modes = findModes (model, acoustics, 1.5 * acoustics.modalLimitHz);
    modes.push_back (pressureMode (model, acoustics));

    for (const auto& mode : modes)
    {
        // sin(ωt)·e^(−δt) sampled from the moment the source fires; the sampled response carries
        // the continuous one divided by the rate.
        const auto step = std::exp (std::complex<double> (-mode.damping, 2.0 * pi * mode.hz) / canvas.sampleRate);
        std::complex<double> phasor (mode.amplitude / canvas.sampleRate, 0.0);
        const double floor = std::norm (phasor) * 1e-16;

        for (auto i = canvas.origin; i < canvas.length && std::norm (phasor) > floor; ++i)
        {
            canvas.modes[i] += phasor.imag();
            phasor *= step;
        }
    }

    return static_cast<int> (modes.size());
}

} // namespace roomsynth
