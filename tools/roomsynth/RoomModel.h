#pragma once

#include "Bands.h"
#include "Materials.h"

#include <array>
#include <cstdint>
#include <utility>
#include <vector>

namespace roomsynth
{

struct Vec3
{
    double x = 0.0, y = 0.0, z = 0.0;

    double operator[] (int axis) const { return axis == 0 ? x : axis == 1 ? y : z; }
};

// A surface as shares of materials (the shares add up to 1).
struct Surface
{
    std::vector<std::pair<Material, double>> parts;

    BandValues absorption() const;
};

// Two smooth parallel walls that keep bouncing sound between them long after the rest of the room
// has mixed it: the flutter echo of a stairwell or a hallway, the slap of a garage. Each echo is the
// real path between them, so it is only as loud as its length and its bounces allow; it stands out
// because these walls scatter little while the rest of the room scatters and absorbs more.
struct FlutterPair
{
    int axis = -1;               // 0 = x, 1 = y, 2 = z; −1 = none
    double lossPerBounce = 0.1;  // energy scattered out of the specular path at each of the pair's walls
    double smearMs = 0.02;       // how far each echo is spread in time (σ), growing with its age
};

// A structural resonance that the sound excites (the panels of a metal car body).
struct Resonance
{
    double hz = 0.0;
    double rt60 = 0.0;
    double levelDb = 0.0; // peak amplitude against the direct sound
};

struct BackgroundNoise
{
    double levelDbfs = -90.0;        // RMS of the whole noise
    double slopeDbPerOctave = -3.0;  // spectral tilt about 1 kHz
    double lowCornerHz = 20.0;       // the tilt stops rising below this
    std::vector<std::pair<double, double>> tones; // (Hz, dB against the noise RMS): hum, motors
};

// A shoebox room: the sizes along x, y, z (z up), the sound source and the listener, and the six
// surfaces in the order x = 0, x = size.x, y = 0, y = size.y, floor, ceiling.
struct RoomModel
{
    Vec3 size;
    Vec3 source;
    Vec3 listener;
    std::array<Surface, 6> surfaces;
    double scattering = 0.3;     // share of the energy scattered at each reflection at 1 kHz
    double jitterMs = 0.05;      // random timing of image sources per reflection order (furniture, uneven walls)
    double earlyMs = 0.0;        // image sources up to this time; 0 chooses from the volume
    double modalLimitHz = -1.0;  // modes below this; −1 chooses from the Schroeder frequency, 0 = none
    BandValues pathTransmission { 1, 1, 1, 1, 1, 1, 1, 1, 1 }; // amplitude of every path through what surrounds the listener
    FlutterPair flutter;
    std::vector<Resonance> resonances;
    BackgroundNoise noise;
    double leakHz = 12.0;        // Helmholtz frequency of the room's air against the air in its gaps and openings
    std::uint64_t seed = 1;
};

} // namespace roomsynth
