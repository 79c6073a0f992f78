#pragma once

#include "Canvas.h"
#include "Random.h"
#include "RoomAcoustics.h"

#include <vector>

namespace roomsynth
{
// One mirror position of the source along one axis of the box: the coordinate relative to the
// listener's and how often each of the axis's two walls was struck on the way.
struct AxisImage
{
    double offset = 0.0;
    int lowHits = 0;
    int highHits = 0;
};

// Every mirror position along an axis of the given size lying within reach of the listener.
std::vector<AxisImage> axisImages (double source, double listener, double size, double reach);

// How much of the response at time t the image sources still carry: 1 until shortly before they
// stop, then a raised-cosine fade to 0 that the diffuse tail and the flutter fill in.
double earlyShare (const RoomAcoustics& acoustics, double seconds);

// Amplitude per band of the specular path from an image at distance r whose sound struck surface s
// hits[s] times: spreading, air, each wall's reflection factor and the share its roughness leaves
// specular, and whatever surrounds the listener.
BandValues specularPathGain (const RoomModel& model, const RoomAcoustics& acoustics, double r, const int (&hits)[6]);

// The direct sound and the specular reflections of the shoebox (Allen and Berkley's image sources)
// up to the early limit, per band: spreading, wall absorption, air absorption and the share that
// scattering leaves specular. Returns the arrival time of the first reflection.
double addImageSources (const RoomModel& model, const RoomAcoustics& acoustics, Canvas& canvas, Random& random);

} // namespace roomsynth
