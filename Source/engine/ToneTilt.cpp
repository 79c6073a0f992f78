/*
 * Designs and runs the tone tilt. shelfTerms computes the cookbook terms shared by both designs,
 * and designToneTilt sets the low and high shelves with opposite gains. applyToneTilt runs each of
 * up to two channels through both sections, each channel with its own state.
 */
#include "ToneTilt.h"

#include <cmath>

namespace
{
// Shelf slope 1: alpha = sin(w0) / 2 * sqrt(2).
struct ShelfTerms
{
    double A, cosW0, twoSqrtAAlpha;
};

ShelfTerms shelfTerms (double gainDb, double w0) noexcept
{
    // A is the square root of the linear gain, so +6 dB gives about 1.41.
    const double A = std::pow (10.0, gainDb / 40.0);
    const double alpha = std::sin (w0) / 2.0 * std::sqrt (2.0);
    return { A, std::cos (w0), 2.0 * std::sqrt (A) * alpha };
}

void designLowShelf (ShelfFilter& shelf, double gainDb, double w0) noexcept
{
    const auto [A, c, k] = shelfTerms (gainDb, w0);
    shelf.setCoefficients (A * ((A + 1) - (A - 1) * c + k),
                           2 * A * ((A - 1) - (A + 1) * c),
                           A * ((A + 1) - (A - 1) * c - k),
                           (A + 1) + (A - 1) * c + k,
                           -2 * ((A - 1) + (A + 1) * c),
                           (A + 1) + (A - 1) * c - k);
}

void designHighShelf (ShelfFilter& shelf, double gainDb, double w0) noexcept
{
    const auto [A, c, k] = shelfTerms (gainDb, w0);
    shelf.setCoefficients (A * ((A + 1) + (A - 1) * c + k),
                           -2 * A * ((A - 1) + (A + 1) * c),
                           A * ((A + 1) + (A - 1) * c - k),
                           (A + 1) - (A - 1) * c + k,
                           2 * ((A - 1) - (A + 1) * c),
                           (A + 1) - (A - 1) * c - k);
}
} // namespace

void designToneTilt (ShelfFilter& lowShelf, ShelfFilter& highShelf, float tone, double sampleRate) noexcept
{
    // Tone 100 gives 6 dB, so the low shelf gets −6 dB and the high shelf +6 dB; tone −50 gives +3
    // dB lows and −3 dB highs.
    const double gainDb = tone / 100.0 * 6.0;
    // These are the angular frequencies 2π × 300 and 2π × 3000, divided by the rate.
    designLowShelf (lowShelf, -gainDb, 1884.9555921538758 / sampleRate);
    designHighShelf (highShelf, gainDb, 18849.55592153876 / sampleRate);
}

void applyToneTilt (ShelfFilter& lowShelf, ShelfFilter& highShelf, float* const* channels, int numChannels,
                    int numSamples) noexcept
{
    // Channels past the second keep their signal unfiltered.
    for (int c = 0; c < numChannels && c < 2; ++c)
    {
        auto* samples = channels[c];

        for (int i = 0; i < numSamples; ++i)
        {
            // The sections meet in float, as two separate float stages would.
            const auto low = (float) lowShelf.process (c, samples[i]);
            samples[i] = (float) highShelf.process (c, low);
        }
    }
}
