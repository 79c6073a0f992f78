/*
 * Maps frequencies onto the model's nine octave bands, whose centres double from 62.5 Hz.
 * Interpolation and band weights both work on a frequency's position in octaves above the lowest
 * centre. Both hold the end bands beyond the range and split a frequency between the two centres
 * around it.
 */
#include "Bands.h"

#include <algorithm>
#include <cmath>

namespace roomsynth
{
namespace
{
double bandPosition (double hz)
{
    // Gives octaves above 62.5 Hz: 250 Hz is position 2.
    return std::log2 (hz / bandCentre (0));
}
} // namespace

double bandCentre (int band)
{
    // ldexp(1, band) is 2^band, so band 0 is 62.5 Hz and band 8 is 16000 Hz.
    return 62.5 * std::ldexp (1.0, band);
}

double interpolateBands (const BandValues& values, double hz)
{
    // Frequencies below 1 Hz, 0 included, are taken as 1 Hz so log2 stays finite; they fall below
    // band 0 anyway.
    const double position = bandPosition (std::max (hz, 1.0));

    if (position <= 0.0)
        return values.front();

    // bandCount - 1 is the top centre's position, 8 octaves up.
    if (position >= bandCount - 1)
        return values.back();

    const int below = static_cast<int> (position);
    const double fraction = position - below;
    // Position 2.25 (about 297 Hz) gives 0.75 of band 2 plus 0.25 of band 3.
    return values[below] * (1.0 - fraction) + values[below + 1] * fraction;
}

BandValues bandWeights (double hz)
{
    BandValues weights {};
    const double position = bandPosition (std::max (hz, 1.0));

    if (position <= 0.0)
    {
        weights.front() = 1.0;
        return weights;
    }

    if (position >= bandCount - 1)
    {
        weights.back() = 1.0;
        return weights;
    }

    const int below = static_cast<int> (position);
    const double fraction = position - below;
    // sin² and 1 - sin² sum to 1; at position 2.25 the upper band gets sin²(22.5°) ≈ 0.146.
    const double upper = std::sin (1.5707963267948966 * fraction);
    weights[below] = 1.0 - upper * upper;
    weights[below + 1] = upper * upper;
    return weights;
}

const BandValues& airAttenuation()
{
    // ISO 9613-1 attenuation in dB/km at 20 °C, 50 % RH, as intensity attenuation per metre.
    static const BandValues perMetre = [] {
        const BandValues dbPerKm { 0.11, 0.39, 1.03, 1.96, 3.72, 9.66, 32.8, 117.0, 390.0 };
        BandValues m {};

        // The table is computed once on first use: 32.8 dB/km at 4 kHz becomes about 0.00755 per
        // metre.
        for (int b = 0; b < bandCount; ++b)
            m[b] = dbPerKm[b] / 4342.9448;

        return m;
    }();
    return perMetre;
}

} // namespace roomsynth
