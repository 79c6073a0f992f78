#pragma once

#include "dsp/ExponentialSweep.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <vector>

// Recordings of a sweep in a room whose response is known exactly, made by direct convolution (no
// transform shared with the deconvolution), for the deconvolution's tests.
namespace sweeprecording
{
constexpr double pi = 3.14159265358979323846;

// A linear-phase band-pass from lowHz to highHz: the difference of two Blackman-windowed sinc low-passes
// of length taps (odd), whose stop bands lie more than 70 dB down. Its spectrum lies inside a sweep's
// band, so the deconvolution can give it back whole.
inline std::vector<double> bandPassKernel (double rate, double lowHz, double highHz, std::size_t taps)
{
    std::vector<double> kernel (taps);
    const double middle = 0.5 * static_cast<double> (taps - 1);

    for (std::size_t i = 0; i < taps; ++i)
    {
        const double x = static_cast<double> (i) - middle;
        const auto lowPass = [&] (double hz) {
            const double cutoff = 2.0 * hz / rate;
            return x == 0.0 ? cutoff : std::sin (pi * cutoff * x) / (pi * x);
        };
        const double phase = 2.0 * pi * static_cast<double> (i) / static_cast<double> (taps - 1);
        const double blackman = 0.42 - 0.5 * std::cos (phase) + 0.08 * std::cos (2.0 * phase);
        kernel[i] = blackman * (lowPass (highHz) - lowPass (lowHz));
    }

    return kernel;
}

// Uniform numbers in [0, 1) from a fixed seed (xorshift64*).
class Random
{
public:
    explicit Random (std::uint64_t seed) : state (seed * 0x9E3779B97F4A7C15ull + 1) {}

    double next()
    {
        state ^= state >> 12;
        state ^= state << 25;
        state ^= state >> 27;
        return static_cast<double> ((state * 0x2545F4914F6CDD1Dull) >> 11) / 9007199254740992.0;
    }

private:
    std::uint64_t state;
};

struct Arrival
{
    std::size_t at;
    double gain;
};

// A direct sound after delaySeconds and reflections at random times over the next decaySeconds, their
// gains falling 60 dB over rt60 seconds, with random signs.
inline std::vector<Arrival> roomArrivals (double rate, double delaySeconds, double decaySeconds, double rt60, int count,
                                          std::uint64_t seed)
{
    Random random (seed);
    const auto delay = static_cast<std::size_t> (delaySeconds * rate);
    std::vector<Arrival> arrivals { { delay, 1.0 } };

    for (int i = 0; i < count; ++i)
    {
        const double t = 0.002 + random.next() * decaySeconds;
        const double sign = random.next() < 0.5 ? -1.0 : 1.0;
        arrivals.push_back ({ delay + static_cast<std::size_t> (t * rate), sign * 0.5 * std::pow (10.0, -3.0 * t / rt60) });
    }

    return arrivals;
}

// Every arrival carries the kernel: the room's response.
inline std::vector<double> responseOf (const std::vector<Arrival>& arrivals, const std::vector<double>& kernel)
{
    std::size_t length = 0;

    for (const auto& a : arrivals)
        length = std::max (length, a.at + kernel.size());

    std::vector<double> response (length, 0.0);

    for (const auto& a : arrivals)
        for (std::size_t k = 0; k < kernel.size(); ++k)
            response[a.at + k] += a.gain * kernel[k];

    return response;
}

// x convolved with y by the definition, the first length samples.
inline std::vector<double> directConvolution (const std::vector<double>& x, const std::vector<double>& y, std::size_t length)
{
    std::vector<double> out (length, 0.0);

    for (std::size_t n = 0; n < x.size() && n < length; ++n)
        for (std::size_t k = 0; k < y.size() && n + k < length; ++k)
            out[n + k] += x[n] * y[k];

    return out;
}

// What a microphone in that room records of signal: the signal through the kernel by direct
// convolution, then placed at every arrival; length samples in all.
inline std::vector<double> recordingOf (const std::vector<double>& signal, const std::vector<Arrival>& arrivals,
                                        const std::vector<double>& kernel, std::size_t length)
{
    const auto filtered = directConvolution (signal, kernel, signal.size() + kernel.size() - 1);
    std::vector<double> recording (length, 0.0);

    for (const auto& a : arrivals)
        for (std::size_t n = 0; n < filtered.size() && a.at + n < length; ++n)
            recording[a.at + n] += a.gain * filtered[n];

    return recording;
}

// Adds white noise whose power lies belowDb under the recording's mean power over its first
// signalLength samples.
inline void addNoise (std::vector<double>& recording, std::size_t signalLength, double belowDb, std::uint64_t seed)
{
    double power = 0.0;

    for (std::size_t n = 0; n < signalLength; ++n)
        power += recording[n] * recording[n] / static_cast<double> (signalLength);

    // Uniform noise in [-1, 1) has a power of 1/3.
    const double gain = std::sqrt (3.0 * power) * std::pow (10.0, -belowDb / 20.0);
    Random random (seed);

    for (auto& sample : recording)
        sample += gain * (2.0 * random.next() - 1.0);
}

// The error of estimate against truth over their first length samples, in dB of truth's energy there.
inline double errorDb (const std::vector<double>& estimate, const std::vector<double>& truth, std::size_t length)
{
    double error = 0.0, energy = 0.0;

    for (std::size_t n = 0; n < length; ++n)
    {
        const double e = n < estimate.size() ? estimate[n] : 0.0;
        const double t = n < truth.size() ? truth[n] : 0.0;
        error += (e - t) * (e - t);
        energy += t * t;
    }

    return 10.0 * std::log10 (error / energy);
}
} // namespace sweeprecording
