#pragma once

#include "RoomModel.h"

namespace roomsynth
{

constexpr double speedOfSound = 343.0;

// What follows from a room's geometry and surfaces.
struct RoomAcoustics
{
    double volume = 0.0;
    double area = 0.0;
    std::array<BandValues, 6> absorption {}; // per surface
    BandValues meanAbsorption {};
    BandValues scattering {};                // of the room as a whole, what the diffuse tail takes
    std::array<BandValues, 6> specular {};   // per surface, the energy share a reflection leaves specular
    BandValues rt60 {};                      // Eyring, with air absorption
    double directSeconds = 0.0;              // source to listener
    double earlySeconds = 0.0;               // image sources stop here
    double modalLimitHz = 0.0;               // modes below, image sources and diffuse tail above
};

RoomAcoustics analyseModel (const RoomModel& model);

// Expected energy per second of the reflections arriving at time t (emission at 0) in one band, in
// the units where the direct sound at distance r is an impulse of area 1 / (4πr): c / (4πV), decaying
// at the band's reverberation time.
double reverberantPower (const RoomAcoustics& acoustics, int band, double seconds);

} // namespace roomsynth
