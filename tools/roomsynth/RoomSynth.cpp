/*
 * Builds a room's impulse response on an oversized canvas whose time zero is the moment the source
 * fires. Image sources, diffuse tail, flutter, modes and resonances are summed into it, mixBands
 * combines the bands, and the file's window is cut from the middle. That window is high-passed and
 * scaled to its peak before background noise is added, so the noise sits at a fixed level against
 * −1 dBFS rather than against the room's own loudness. One Random, seeded by the model, feeds
 * every random draw in call order, so reordering the add steps changes the samples.
 */
#include "RoomSynth.h"

#include "BackgroundNoise.h"
#include "BandMixer.h"
#include "Canvas.h"
#include "DiffuseTail.h"
#include "Flutter.h"
#include "ImageSources.h"
#include "Random.h"
#include "RoomModes.h"

#include <algorithm>
#include <cmath>

namespace roomsynth
{
namespace
{
constexpr double pi = 3.14159265358979323846;
constexpr double leadSeconds = 0.002;
constexpr std::size_t padding = 4096; // room for the band filters' spread either side
constexpr double peakLevel = 0.8912509381337456; // −1 dBFS
constexpr double fadeSeconds = 0.004;

void addResonances (const RoomModel& model, const RoomAcoustics& acoustics, Canvas& canvas, Random& random)
{
    // Spherical spreading over the direct path, 1/(4πr) with r = directSeconds × speedOfSound, so
    // each resonance's levelDb is relative to the direct sound.
    const double direct = 1.0 / (4.0 * pi * acoustics.directSeconds * speedOfSound);

    for (const auto& resonance : model.resonances)
    {
        const double amplitude = direct * std::pow (10.0, resonance.levelDb / 20.0);
        // One draw per resonance, in list order, from the stream shared with the other steps.
        const double phase = 2.0 * pi * random.uniform();

        for (auto i = canvas.indexAt (acoustics.directSeconds); i < canvas.length; ++i)
        {
            const double age = canvas.secondsAt (i) - acoustics.directSeconds;
            // A linear 2 ms rise from the direct sound's arrival, so a resonance starts without a
            // step.
            const double attack = std::min (1.0, age / 0.002);
            // 6.907755… is ln 1000, so the envelope has fallen by a factor of 1000, 60 dB, when
            // age reaches rt60.
            canvas.broadband[i] += amplitude * attack * std::exp (-6.907755278982137 * age / resonance.rt60)
                                   * std::sin (2.0 * pi * resonance.hz * age + phase);
        }
    }
}

// Second-order Butterworth high-pass at 20 Hz, as in the measuring chain, run forward.
void highPass (std::vector<double>& x, double sampleRate)
{
    const double w = 2.0 * pi * 20.0 / sampleRate;
    // Q = 1/√2, the Butterworth value, since alpha = sin w / (2Q).
    const double alpha = std::sin (w) / std::sqrt (2.0);
    const double cosine = std::cos (w);
    const double a0 = 1.0 + alpha;
    const double b0 = (1.0 + cosine) / 2.0 / a0, b1 = -(1.0 + cosine) / a0, b2 = b0;
    const double a1 = -2.0 * cosine / a0, a2 = (1.0 - alpha) / a0;
    double z1 = 0.0, z2 = 0.0;

    // Transposed direct form II, run once forward, so the phase shift near 20 Hz stays in as a
    // real chain would leave it.
    for (auto& sample : x)
    {
        const double in = sample;
        const double out = b0 * in + z1;
        z1 = b1 * in - a1 * out + z2;
        z2 = b2 * in - a2 * out;
        sample = out;
    }
}

// Whatever is left at the end, if only the background noise, would stop on a step: a click every
// time the response is played.
void fadeOut (std::vector<double>& x, double sampleRate)
{
    // At 32000 Hz this is 128 samples; a vector shorter than that is faded over its whole length.
    const auto length = std::min (x.size(), static_cast<std::size_t> (std::lround (fadeSeconds * sampleRate)));

    for (std::size_t k = 0; k < length; ++k)
    {
        // Counting from k + 1 makes the last sample's gain 0.5 × (1 + cos π) = 0 exactly, while
        // the first faded sample keeps nearly full level.
        const double position = static_cast<double> (k + 1) / static_cast<double> (length);
        x[x.size() - length + k] *= 0.5 * (1.0 + std::cos (pi * position));
    }
}

void normalisePeak (std::vector<double>& x)
{
    double peak = 0.0;

    for (double v : x)
        peak = std::max (peak, std::abs (v));

    // An all-zero response is left as it is instead of being divided by zero.
    if (peak > 0.0)
        for (auto& v : x)
            v *= peakLevel / peak;
}
} // namespace

SynthesizedRoom synthesizeRoom (const RoomModel& model, double seconds, double sampleRate)
{
    SynthesizedRoom room;
    room.acoustics = analyseModel (model);
    const auto& acoustics = room.acoustics;
    Random random (model.seed);

    // The file starts 2 ms before the direct sound; the source fires directSamples before that.
    const auto frames = static_cast<std::size_t> (std::lround (seconds * sampleRate));
    const auto directSamples = static_cast<std::size_t> (std::lround (acoustics.directSeconds * sampleRate));
    const auto leadSamples = static_cast<std::size_t> (std::lround (leadSeconds * sampleRate));
    // Example at 32000 Hz with directSeconds 0.01: lead 64, direct 320, origin 4160, fileStart
    // 4416, so the direct sound lands at 4480, 64 samples into the file.
    const auto origin = padding + leadSamples;
    const auto fileStart = origin + directSamples - leadSamples;
    Canvas canvas (sampleRate, origin, fileStart + frames + padding);

    // The first reflection's time is passed on to addDiffuseTail.
    const double firstReflection = addImageSources (model, acoustics, canvas, random);
    addDiffuseTail (model, acoustics, firstReflection, canvas, random);
    addFlutter (model, acoustics, canvas);
    room.modeCount = addRoomModes (model, acoustics, canvas);
    addResonances (model, acoustics, canvas, random);

    const auto mixed = mixBands (canvas, acoustics.modalLimitHz);
    room.response.assign (mixed.begin() + static_cast<std::ptrdiff_t> (fileStart),
                          mixed.begin() + static_cast<std::ptrdiff_t> (fileStart + frames));
    highPass (room.response, sampleRate);
    normalisePeak (room.response);

    // Copied before the noise is added, so decay is the noiseless response at the same scale.
    room.decay = room.response;
    auto captured = model.noise;
    // The noise is heard through the sweep's deconvolution, sweepGainDb below its raw level.
    captured.levelDbfs -= sweepGainDb;
    const auto noise = makeBackgroundNoise (captured, frames, sampleRate, random);

    for (std::size_t i = 0; i < frames; ++i)
        room.response[i] += noise[i];

    // Both copies get the same fade, so they still match up to the noise.
    fadeOut (room.response, sampleRate);
    fadeOut (room.decay, sampleRate);
    return room;
}

} // namespace roomsynth
