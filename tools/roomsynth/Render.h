#pragma once

#include <vector>

namespace roomsynth
{

// Full linear convolution through the toolkit's FFT, scaled so its peak sits at −1 dBFS.
std::vector<double> convolveNormalised (const std::vector<double>& dry, const std::vector<double>& response);

} // namespace roomsynth
