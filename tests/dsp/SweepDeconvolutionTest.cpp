#include "SweepRecordings.h"

#include "dsp/ExponentialSweep.h"
#include "dsp/SweepDeconvolution.h"

#include <gtest/gtest.h>

#include <vector>

using namespace sweeprecording;

namespace
{
ekkora::SweepSettings sweepAt (double rate, double seconds, double toHz)
{
    ekkora::SweepSettings s;
    s.sampleRate = rate;
    s.seconds = seconds;
    s.fromHz = 20.0;
    s.toHz = toHz;
    return s;
}

double energyBetween (const std::vector<double>& x, std::size_t from, std::size_t to)
{
    double energy = 0.0;

    for (auto n = from; n < to && n < x.size(); ++n)
        energy += x[n] * x[n];

    return energy;
}
} // namespace

class SweepDeconvolutionAtRate : public ::testing::TestWithParam<double>
{
};

// A room response inside the swept band (100 Hz to 15 kHz), recorded with noise 60 dB below the
// recording, comes back from the deconvolution within -50 dB over its first 200 ms.
TEST_P (SweepDeconvolutionAtRate, GivesBackAKnownResponseFromANoisyRecording)
{
    const double rate = GetParam();
    const auto settings = sweepAt (rate, 4.0, 20000.0);
    const auto sweep = ekkora::exponentialSweep (settings);
    const auto kernel = bandPassKernel (rate, 100.0, 15000.0, 4095);
    const auto arrivals = roomArrivals (rate, 0.005, 0.4, 0.5, 300, 7);
    const auto response = responseOf (arrivals, kernel);

    auto recording = recordingOf (sweep, arrivals, kernel, sweep.size() + static_cast<std::size_t> (rate));
    addNoise (recording, sweep.size(), 60.0, 3);

    const auto deconvolved = ekkora::deconvolveSweep (recording, sweep);
    ASSERT_EQ (deconvolved.zeroIndex, sweep.size());
    ASSERT_EQ (deconvolved.samples.size(), recording.size());

    const auto linear = ekkora::linearResponse (deconvolved);
    const auto error = errorDb (linear, response, static_cast<std::size_t> (0.2 * rate));
    std::printf ("deconvolution at %g Hz: error over the first 200 ms %.1f dB\n", rate, error);
    EXPECT_LT (error, -50.0);
}

INSTANTIATE_TEST_SUITE_P (Rates, SweepDeconvolutionAtRate, ::testing::Values (44100.0, 48000.0));

// A speaker that adds its second harmonic 26 dB down: the harmonic's response comes back L·ln 2 before
// the linear one, where the linear response leaves it behind, and the linear response stays clean.
TEST (SweepDeconvolution, LeavesTheSecondHarmonicBeforeTheLinearResponse)
{
    const double rate = 48000.0;
    // Up to 10 kHz, so that the harmonic stays below the Nyquist frequency as a real one is recorded.
    const auto settings = sweepAt (rate, 6.0, 10000.0);
    const auto sweep = ekkora::exponentialSweep (settings);
    const auto kernel = bandPassKernel (rate, 100.0, 8000.0, 4095);
    const auto arrivals = roomArrivals (rate, 0.005, 0.4, 0.5, 300, 11);
    const auto response = responseOf (arrivals, kernel);

    auto distorted = sweep;

    for (auto& sample : distorted)
        sample += 0.1 * sample * sample;

    const auto length = sweep.size() + static_cast<std::size_t> (rate);
    const auto deconvolved = ekkora::deconvolveSweep (recordingOf (distorted, arrivals, kernel, length), sweep);
    const auto linear = ekkora::linearResponse (deconvolved);
    const auto error = errorDb (linear, response, static_cast<std::size_t> (0.2 * rate));
    std::printf ("linear response beside a second harmonic 26 dB down: error %.1f dB\n", error);
    EXPECT_LT (error, -50.0);

    // sin² = (1 - cos 2φ) / 2: the harmonic's amplitude is 0.05, so its response carries about -26 dB
    // of the linear one's energy, all of it in the window before time zero where the lead puts it.
    const auto lead = static_cast<std::size_t> (ekkora::harmonicLeadSeconds (settings, 2) * rate);
    const auto start = deconvolved.zeroIndex - lead;
    const double harmonic = energyBetween (deconvolved.samples, start, start + response.size());
    const double linearEnergy = energyBetween (linear, 0, response.size());
    const double before = energyBetween (deconvolved.samples, 0, deconvolved.zeroIndex);
    EXPECT_NEAR (10.0 * std::log10 (harmonic / linearEnergy), -26.0, 3.0);
    EXPECT_GT (harmonic, 0.95 * before);
}

TEST (SweepDeconvolution, NeedsARecordingLongerThanTheSweep)
{
    const auto sweep = ekkora::exponentialSweep (sweepAt (48000.0, 1.0, 20000.0));
    EXPECT_TRUE (ekkora::deconvolveSweep (sweep, sweep).samples.empty());
    EXPECT_TRUE (ekkora::deconvolveSweep ({}, sweep).samples.empty());
    EXPECT_TRUE (ekkora::deconvolveSweep (sweep, {}).samples.empty());
    EXPECT_TRUE (ekkora::linearResponse ({}).empty());
}

TEST (SweepDeconvolution, ReportsItsProgressUpToTheEnd)
{
    const auto sweep = ekkora::exponentialSweep (sweepAt (48000.0, 1.0, 20000.0));
    auto recording = sweep;
    recording.resize (sweep.size() * 2, 0.0);
    std::vector<double> reported;
    ekkora::deconvolveSweep (recording, sweep, [&] (double done) { reported.push_back (done); });

    ASSERT_FALSE (reported.empty());
    EXPECT_TRUE (std::is_sorted (reported.begin(), reported.end()));
    EXPECT_EQ (reported.back(), 1.0);
}
