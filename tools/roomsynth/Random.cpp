/*
 * Random keeps a four-word xoshiro256** state filled from the seed by splitMix. uniform keeps the
 * top 53 bits of each draw. gaussian makes values in pairs by Box–Muller and hands out the second
 * one from spare on the next call, so the call sequence alone fixes the results.
 */
#include "Random.h"

#include <cmath>

namespace roomsynth
{
namespace
{
std::uint64_t splitMix (std::uint64_t& x)
{
    std::uint64_t z = (x += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

std::uint64_t rotateLeft (std::uint64_t x, int k)
{
    // k must lie in 1…63, because a shift by 64 is undefined; the callers pass 7 and 45.
    return (x << k) | (x >> (64 - k));
}
} // namespace

Random::Random (std::uint64_t seed)
{
    // splitMix advances seed on every call, so each state word gets a different output.
    for (auto& word : state)
        word = splitMix (seed);
}

std::uint64_t Random::next()
{
    const std::uint64_t result = rotateLeft (state[1] * 5, 7) * 9;
    const std::uint64_t t = state[1] << 17;
    state[2] ^= state[0];
    state[3] ^= state[1];
    state[1] ^= state[2];
    state[0] ^= state[3];
    state[2] ^= t;
    state[3] = rotateLeft (state[3], 45);
    return result;
}

double Random::uniform()
{
    // The top 53 bits times 2⁻⁵³ give multiples of 2⁻⁵³ from 0 up to just below 1.
    return static_cast<double> (next() >> 11) * 0x1.0p-53;
}

double Random::gaussian()
{
    if (hasSpare)
    {
        hasSpare = false;
        return spare;
    }

    // 1 − u keeps the logarithm away from zero.
    const double radius = std::sqrt (-2.0 * std::log (1.0 - uniform()));
    const double angle = 6.283185307179586 * uniform();
    spare = radius * std::sin (angle);
    hasSpare = true;
    return radius * std::cos (angle);
}

} // namespace roomsynth
