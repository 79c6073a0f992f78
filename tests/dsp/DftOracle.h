/*
 * Slow reference transforms and repeatable inputs for the toolkit's tests. A term-by-term DFT,
 * optionally fed a real signal padded or cut to the transform size, is compared with the fast
 * version by the largest complex difference between bins. Inputs come from Mersenne Twister
 * generators seeded by the caller, so a given seed and length always yield the same signal.
 */
#pragma once

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstddef>
#include <random>
#include <vector>

// Reference implementations for the toolkit's tests: slow, obvious and sharing no code with it.
namespace oracle
{
using Spectrum = std::vector<std::complex<double>>;

constexpr double pi = 3.14159265358979323846;

// O(n²) DFT; the inverse carries the 1/n. The angle is reduced modulo n so that large k·t stay exact.
inline Spectrum directDft (const Spectrum& x, bool inverse)
{
    const auto n = x.size();
    const double sign = inverse ? 1.0 : -1.0;
    Spectrum y (n);

    for (std::size_t k = 0; k < n; ++k)
    {
        std::complex<double> sum = 0.0;

        for (std::size_t t = 0; t < n; ++t)
        {
            // Example: n = 8, k = 5, t = 7 gives k·t = 35, reduced to 3, so the angle is ∓3π/4
            // rather than ∓35π/4.
            const double angle = sign * 2.0 * pi * static_cast<double> ((k * t) % n) / static_cast<double> (n);
            sum += x[t] * std::polar (1.0, angle);
        }

        // Only the inverse divides by n, so a forward then an inverse transform returns the input.
        y[k] = inverse ? sum / static_cast<double> (n) : sum;
    }

    return y;
}

inline Spectrum directDftOfReal (const std::vector<double>& x, std::size_t n)
{
    Spectrum padded (n);

    for (std::size_t t = 0; t < n && t < x.size(); ++t)
        padded[t] = x[t];

    return directDft (padded, false);
}

inline double maxAbsDifference (const Spectrum& a, const Spectrum& b)
{
    // Spectra of different lengths start at infinity, which fails any tolerance, even though only
    // their common prefix is scanned.
    double worst = a.size() == b.size() ? 0.0 : INFINITY;

    for (std::size_t i = 0; i < a.size() && i < b.size(); ++i)
        worst = std::max (worst, std::abs (a[i] - b[i]));

    return worst;
}

inline std::vector<double> randomSignal (std::size_t length, unsigned seed)
{
    std::mt19937 generator (seed);
    std::uniform_real_distribution<double> uniform (-1.0, 1.0);
    std::vector<double> x (length);

    for (auto& v : x)
        v = uniform (generator);

    return x;
}

inline Spectrum randomComplex (std::size_t length, unsigned seed)
{
    const auto re = randomSignal (length, seed);
    // The imaginary parts are drawn with the seed offset by 1000, so they do not repeat the real
    // parts.
    const auto im = randomSignal (length, seed + 1000);
    Spectrum x (length);

    for (std::size_t i = 0; i < length; ++i)
        x[i] = { re[i], im[i] };

    return x;
}
} // namespace oracle
