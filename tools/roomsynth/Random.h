#pragma once

#include <cstdint>

namespace roomsynth
{

// xoshiro256** seeded through splitmix64, with its own uniform and Gaussian draws, so a seed gives
// the same numbers with every standard library.
class Random
{
public:
    explicit Random (std::uint64_t seed);

    std::uint64_t next();
    double uniform();   // [0, 1)
    double gaussian();  // mean 0, variance 1 (Box–Muller)

private:
    std::uint64_t state[4];
    double spare = 0.0;
    bool hasSpare = false;
};

} // namespace roomsynth
