#pragma once

#include <cmath>
#include <cstddef>

namespace ekkora
{
// Index of the sample with the largest magnitude, the first one on ties; 0 for an empty signal.
// Any thread.
template <typename Sample>
std::size_t peakIndex (const Sample* samples, std::size_t count) noexcept
{
    std::size_t peak = 0;

    for (std::size_t i = 1; i < count; ++i)
        if (std::abs (samples[i]) > std::abs (samples[peak]))
            peak = i;

    return peak;
}
} // namespace ekkora
