#include "dsp/ExponentialSweep.h"
#include "dsp/Fft.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <vector>

namespace
{
ekkora::SweepSettings settings (double rate, double seconds, double fromHz, double toHz)
{
    ekkora::SweepSettings s;
    s.sampleRate = rate;
    s.seconds = seconds;
    s.fromHz = fromHz;
    s.toHz = toHz;
    return s;
}

// Times of the sweep's rising and falling zero crossings, interpolated between samples.
std::vector<double> zeroCrossings (const std::vector<double>& x, double rate)
{
    std::vector<double> times;

    for (std::size_t n = 1; n < x.size(); ++n)
        if ((x[n - 1] < 0.0) != (x[n] < 0.0) && x[n] != x[n - 1])
            times.push_back ((static_cast<double> (n - 1) + x[n - 1] / (x[n - 1] - x[n])) / rate);

    return times;
}
} // namespace

// Half a period lies between two zero crossings, so their spacing gives the frequency; it must follow
// f(t) = fromHz · e^(t/L), L = seconds / ln(toHz / fromHz), the exponential law that places every
// harmonic at a fixed lead.
TEST (ExponentialSweep, ItsFrequencyRisesExponentiallyFromStartToEnd)
{
    for (const auto& s : { settings (48000, 4, 20, 20000), settings (44100, 2, 50, 16000), settings (96000, 1, 100, 40000) })
    {
        SCOPED_TRACE (s.sampleRate);
        const auto sweep = ekkora::exponentialSweep (s);
        ASSERT_EQ (sweep.size(), static_cast<std::size_t> (std::lround (s.seconds * s.sampleRate)));

        const double rate = s.seconds / std::log (s.toHz / s.fromHz);
        const auto crossings = zeroCrossings (sweep, s.sampleRate);
        std::size_t checked = 0;

        for (std::size_t i = 1; i < crossings.size(); ++i)
        {
            const double middle = 0.5 * (crossings[i] + crossings[i - 1]);
            const double expected = s.fromHz * std::exp (middle / rate);

            // Up to a tenth of the rate, where a half period still spans five samples.
            if (expected > 0.1 * s.sampleRate)
                break;

            EXPECT_NEAR (0.5 / (crossings[i] - crossings[i - 1]), expected, 0.005 * expected) << "at " << middle << " s";
            ++checked;
        }

        EXPECT_GT (checked, 100u);
    }
}

TEST (ExponentialSweep, FadesInAndOutWithoutAClickAndPeaksAtOne)
{
    const auto s = settings (48000, 3, 20, 20000);
    const auto sweep = ekkora::exponentialSweep (s);
    const auto magnitude = [] (double v) { return std::abs (v); };
    const auto peakOf = [&] (std::size_t from, std::size_t to) {
        double peak = 0.0;

        for (auto i = from; i < to; ++i)
            peak = std::max (peak, magnitude (sweep[i]));

        return peak;
    };

    EXPECT_EQ (sweep.front(), 0.0);
    EXPECT_NEAR (sweep.back(), 0.0, 1e-12);
    EXPECT_LT (peakOf (0, 48), 0.01);
    EXPECT_LT (peakOf (sweep.size() - 8, sweep.size()), 0.01);
    EXPECT_NEAR (peakOf (sweep.size() / 3, sweep.size() / 3 + 4800), 1.0, 1e-3);
    EXPECT_LE (peakOf (0, sweep.size()), 1.0);
}

// The deconvolution finds the swept band from the sweep's own spectrum (where its power lies within
// 60 dB of its peak), so outside the band the power must fall below that soon: within half an octave
// below the start, where the fade-in spreads it, and within a sixth of an octave above the end.
TEST (ExponentialSweep, HasItsPowerInsideTheSweptBand)
{
    const auto s = settings (48000, 2, 100, 10000);
    const auto sweep = ekkora::exponentialSweep (s);
    const auto n = ekkora::nextPow2 (sweep.size());
    const auto spectrum = ekkora::rfft (sweep, n);
    const auto binOf = [&] (double hz) { return static_cast<std::size_t> (hz / s.sampleRate * static_cast<double> (n)); };

    double inside = 0.0, outsideAbove = 0.0, outsideBelow = 0.0;

    for (auto k = binOf (200.0); k < binOf (8000.0); ++k)
        inside = std::max (inside, std::norm (spectrum[k]));

    for (auto k = binOf (10000.0 * std::pow (2.0, 1.0 / 6.0)); k <= n / 2; ++k)
        outsideAbove = std::max (outsideAbove, std::norm (spectrum[k]));

    for (std::size_t k = 0; k < binOf (100.0 / std::sqrt (2.0)); ++k)
        outsideBelow = std::max (outsideBelow, std::norm (spectrum[k]));

    EXPECT_LT (outsideAbove, 1e-9 * inside);
    EXPECT_LT (outsideBelow, 1e-6 * inside);
}

struct SweepProblem
{
    const char* what;
    ekkora::SweepSettings settings;
    const char* problem; // empty when the settings make a sweep
};

TEST (ExponentialSweep, SettingsThatMakeNoSweepAreNamed)
{
    const SweepProblem cases[] = {
        { "the defaults", {}, "" },
        { "rate of 1 Hz", settings (1, 10, 20, 20000), "The sample rate must be between 8000 and 768000 Hz." },
        { "rate of 1 MHz", settings (1e6, 10, 20, 20000), "The sample rate must be between 8000 and 768000 Hz." },
        { "NaN rate", settings (std::nan (""), 10, 20, 20000), "The sample rate must be between 8000 and 768000 Hz." },
        { "a tenth of a second", settings (48000, 0.1, 20, 20000), "The sweep must last between 0.5 and 60 seconds." },
        { "ten minutes", settings (48000, 600, 20, 20000), "The sweep must last between 0.5 and 60 seconds." },
        { "ends at Nyquist", settings (40000, 10, 20, 20000), "The sweep must end below half the sample rate." },
        { "starts at 0 Hz", settings (48000, 10, 0, 20000),
          "The sweep must start at 1 Hz or above and at least an octave below where it ends." },
        { "less than an octave", settings (48000, 10, 15000, 20000),
          "The sweep must start at 1 Hz or above and at least an octave below where it ends." },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        EXPECT_EQ (ekkora::sweepSettingsProblem (c.settings), c.problem);
        EXPECT_EQ (ekkora::exponentialSweep (c.settings).empty(), std::string (c.problem).size() > 0);
    }
}
