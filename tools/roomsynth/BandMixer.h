#pragma once

#include "Canvas.h"

#include <vector>

namespace roomsynth
{

// Share of the modes at frequency hz: 1 below modalLimitHz / √2, 0 above modalLimitHz · √2, a
// raised cosine over log-frequency between; the image sources and tail get the rest.
double modalShare (double hz, double modalLimitHz);

// One response from the canvas: every band signal weighted by its band's share of each frequency,
// the modes below the modal limit, what is common to all bands, and a gentle roll-off above
// 14 kHz as in any converter. Zero-phase, in the frequency domain.
std::vector<double> mixBands (const Canvas& canvas, double modalLimitHz);

} // namespace roomsynth
