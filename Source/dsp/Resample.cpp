#include "dsp/Resample.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <new>

namespace ekkora
{
namespace
{
constexpr double pi = 3.141592653589793;

double sinc (double u)
{
    if (std::abs (u) < 1e-12)
        return 1.0;

    return std::sin (pi * u) / (pi * u);
}

std::size_t outputLength (std::size_t inputLength, double step)
{
    const double count = std::floor (static_cast<double> (inputLength - 1) / step) + 1.0;

    // A tiny step asks for more samples than memory can hold; the double would not even fit the
    // size type, so fail the way any other oversized allocation fails.
    if (count >= static_cast<double> (std::vector<double>().max_size()))
        throw std::bad_alloc();

    return static_cast<std::size_t> (count);
}

// Kept as a plain sum over the kernel; room builds call it off the audio thread only.
double interpolateAt (const std::vector<double>& x, double p, double cutoff, double halfWidth)
{
    const double g = std::floor (p);
    const auto first = static_cast<std::size_t> (std::max (g - halfWidth + 1.0, 0.0));
    const auto last = static_cast<std::size_t> (std::min (g + halfWidth, static_cast<double> (x.size() - 1)));
    double sum = 0.0;

    for (auto j = first; j <= last; ++j)
    {
        const double distance = p - static_cast<double> (j);

        if (std::abs (distance) >= halfWidth)
            continue;

        const double window = 0.5 * (1.0 + std::cos (pi * distance / halfWidth));
        sum += x[j] * cutoff * sinc (cutoff * distance) * window;
    }

    return sum;
}
} // namespace

std::vector<double> resample (const std::vector<double>& x, double step)
{
    // An infinite step would put the first output at 0 × ∞ and leave a kernel of no width.
    if (! (step > 0.0) || ! std::isfinite (step) || x.empty())
        return {};

    const double cutoff = std::min (1.0 / step, 1.0);
    const double halfWidth = std::ceil (32.0 / cutoff);
    std::vector<double> y (outputLength (x.size(), step));

    for (std::size_t i = 0; i < y.size(); ++i)
        y[i] = interpolateAt (x, static_cast<double> (i) * step, cutoff, halfWidth);

    return y;
}

} // namespace ekkora
