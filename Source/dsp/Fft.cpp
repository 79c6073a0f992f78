/*
 * An in-place radix-2 complex FFT. Samples are first put into bit-reversed order, then butterfly
 * stages of growing length combine them using twiddle tables. The tables are kept per thread and
 * rebuilt only when the size or direction changes. The inverse scales by 1/n, and rfft zero-pads a
 * real signal into a complex buffer.
 */
#include "dsp/Fft.h"

#include "dsp/Constants.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace ekkora
{
namespace
{

bool isPowerOfTwo (std::size_t n)
{
    // n & (n − 1) clears the lowest set bit: 8 & 7 = 0, but 12 & 11 = 8.
    return n != 0 && (n & (n - 1)) == 0;
}

void reorderByBitReversal (std::vector<std::complex<double>>& data)
{
    const auto n = data.size();
    std::size_t j = 0;

    // j tracks i bit-reversed, incremented by a carry running from the top bit down. For n = 8, i
    // = 3 gives j = 6. Swapping only when i < j exchanges each pair once.
    for (std::size_t i = 1; i < n; ++i)
    {
        auto bit = n / 2;

        while ((j & bit) != 0)
        {
            j &= ~bit;
            bit /= 2;
        }

        j |= bit;

        if (i < j)
            std::swap (data[i], data[j]);
    }
}

void runButterflies (std::vector<std::complex<double>>& data,
                     const std::vector<double>& wr,
                     const std::vector<double>& wi)
{
    const auto n = data.size();

    for (std::size_t len = 2; len <= n; len *= 2)
    {
        const auto half = len / 2;
        // The twiddle for index j of a len-point stage is table entry j·n/len.
        const auto stride = n / len;

        for (std::size_t start = 0; start < n; start += len)
        {
            for (std::size_t j = 0; j < half; ++j)
            {
                const std::complex<double> w (wr[j * stride], wi[j * stride]);
                const auto v = data[start + j + half] * w;
                const auto u = data[start + j];
                data[start + j] = u + v;
                data[start + j + half] = u - v;
            }
        }
    }
}

void scaleByInverseSize (std::vector<std::complex<double>>& data)
{
    const double scale = 1.0 / static_cast<double> (data.size());

    for (auto& z : data)
        z = { z.real() * scale, z.imag() * scale };
}
} // namespace

std::size_t nextPow2 (std::size_t n)
{
    std::size_t p = 1;

    // Returns 1 for 0; 1000 gives 1024.
    while (p < n)
        p *= 2;

    return p;
}

void fft (std::vector<std::complex<double>>& data, bool inverse)
{
    // One table set per thread: the message thread and any worker can transform at the same time
    // without sharing or locking anything.
    thread_local std::vector<double> wr;
    thread_local std::vector<double> wi;
    thread_local std::size_t cachedN = 0;
    thread_local bool cachedInverse = false;

    const auto n = data.size();

    // Sizes 0 and 1 are already their own transform.
    if (n < 2)
        return;

    if (! isPowerOfTwo (n))
        throw std::invalid_argument ("fft size must be a power of two");

    reorderByBitReversal (data);

    // Alternating directions, as minimumPhase does, rebuilds the tables on every call.
    if (n != cachedN || inverse != cachedInverse)
    {
        const double sign = inverse ? twoPi : -twoPi;
        wr.resize (n / 2);
        wi.resize (n / 2);

        for (std::size_t k = 0; k < n / 2; ++k)
        {
            const double angle = static_cast<double> (k) * sign / static_cast<double> (n);
            wr[k] = std::cos (angle);
            wi[k] = std::sin (angle);
        }

        cachedN = n;
        cachedInverse = inverse;
    }

    runButterflies (data, wr, wi);

    if (inverse)
        scaleByInverseSize (data);
}

std::vector<std::complex<double>> rfft (const std::vector<double>& x, std::size_t n)
{
    std::vector<std::complex<double>> spectrum (n);
    // Input longer than n is cut to n samples.
    const auto count = std::min (x.size(), n);

    for (std::size_t i = 0; i < count; ++i)
        spectrum[i] = x[i];

    fft (spectrum, false);
    return spectrum;
}

} // namespace ekkora
