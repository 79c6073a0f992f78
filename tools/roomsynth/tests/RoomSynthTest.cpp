#include "Canvas.h"
#include "DecayEnd.h"
#include "Flutter.h"
#include "Materials.h"
#include "Random.h"
#include "RoomModes.h"
#include "RoomSynth.h"
#include "StarterCatalogue.h"
#include "StarterFiles.h"
#include "WaveFile.h"

#include "dsp/RoomAnalysis.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <utility>

namespace
{
using namespace roomsynth;

constexpr double pi = 3.14159265358979323846;
constexpr double rate = 32000.0;

Surface only (const Material& material)
{
    return Surface { { { material, 1.0 } } };
}

// Two tiled walls 3 m apart across an otherwise endless, open space, with the source and the
// listener on one line square to them: every echo is a single path with a known number of bounces.
RoomModel tiledPairInTheOpen()
{
    RoomModel m;
    m.size = { 3.0, 400.0, 400.0 };
    m.source = { 1.0, 200.0, 200.0 };
    m.listener = { 1.8, 200.0, 200.0 }; // off centre, so no two images arrive together
    m.surfaces = { only (materials::tile), only (materials::tile), only (materials::open),
                   only (materials::open), only (materials::open), only (materials::open) };
    m.earlyMs = 10.0;
    m.flutter = { 0, 0.1, 0.0 };
    return m;
}

double echoArea (const Canvas& canvas, int band, double seconds)
{
    const auto centre = canvas.indexAt (seconds);
    double area = 0.0;

    for (auto i = centre - 8; i <= centre + 8; ++i)
        area += canvas.bands[static_cast<std::size_t> (band)][i];

    return area;
}

TEST (Flutter, EachEchoIsAsLoudAsItsOwnPathAndQuieterThanTheDirectSound)
{
    const auto model = tiledPairInTheOpen();
    const auto acoustics = analyseModel (model);
    Canvas canvas (rate, 64, 64 + static_cast<std::size_t> (0.3 * rate));
    addFlutter (model, acoustics, canvas);

    const int band = 4; // 1 kHz
    const double perBounce = std::sqrt ((1.0 - materials::tile.absorption[band]) * (1.0 - 0.1));
    const double direct = 1.0 / (4.0 * pi * 0.8);

    // The source's images at 1 + 6n after 2n bounces and at −1 + 6n after 2n − 1.
    for (int n = 2; n <= 12; ++n)
    {
        for (const auto [image, bounces] : { std::pair (1.0 + 6.0 * n, 2 * n), std::pair (-1.0 + 6.0 * n, 2 * n - 1) })
        {
            const double r = image - 1.8;
            const double expected = std::pow (perBounce, bounces) * std::exp (-0.5 * airAttenuation()[band] * r) / (4.0 * pi * r);
            const double measured = echoArea (canvas, band, r / speedOfSound);

            SCOPED_TRACE (r);
            EXPECT_NEAR (measured, expected, 1e-3 * expected);
            EXPECT_LT (measured, direct);
        }
    }
}

double levelAt (const std::vector<double>& response, double hz)
{
    std::complex<double> sum;

    for (std::size_t i = 0; i < response.size(); ++i)
        sum += response[i] * std::polar (1.0, -2.0 * pi * hz * static_cast<double> (i) / rate);

    return std::abs (sum);
}

TEST (RoomModes, BelowTheLowestModeASmallClosedRoomIsAPressureChamber)
{
    // A 1 m cube has no mode below 171 Hz; at its centre the odd modes vanish too.
    RoomModel m;
    m.size = { 1.0, 1.0, 1.0 };
    m.source = { 0.5, 0.5, 0.4 };
    m.listener = { 0.5, 0.5, 0.6 };
    m.surfaces.fill (only (materials::tile));
    m.modalLimitHz = 200.0;
    m.leakHz = 4.0;
    const auto acoustics = analyseModel (m);
    Canvas canvas (rate, 0, static_cast<std::size_t> (2.0 * rate));
    addRoomModes (m, acoustics, canvas);

    for (const double hz : { 30.0, 60.0 })
    {
        const double chamber = speedOfSound * speedOfSound / (1.0 * std::pow (2.0 * pi * hz, 2.0));
        EXPECT_NEAR (20.0 * std::log10 (levelAt (canvas.modes, hz) / chamber), 0.0, 1.0) << hz << " Hz";
    }
}

MonoSound committedStarter (const StarterRoom& room)
{
    MonoSound sound;
    std::string error;
    EXPECT_TRUE (readWave (std::string (EKKORA_SOURCE_DIR) + "/Resources/starters/" + room.fileName, sound, error)) << error;
    return sound;
}

TEST (StarterFiles, EveryResponseHasDecayedAndFadedToSilenceByItsEnd)
{
    for (const auto& room : starterRooms())
    {
        SCOPED_TRACE (room.fileName);
        const auto sound = committedStarter (room);
        ASSERT_FALSE (sound.samples.empty());

        double peak = 0.0;

        for (double v : sound.samples)
            peak = std::max (peak, v * v);

        const auto window = static_cast<std::size_t> (0.05 * rate);
        double tail = 0.0;

        for (auto i = sound.samples.size() - window; i < sound.samples.size(); ++i)
            tail += sound.samples[i] * sound.samples[i];

        EXPECT_LT (10.0 * std::log10 (tail / static_cast<double> (window) / peak), -60.0);
        EXPECT_EQ (sound.samples.back(), 0.0);
    }
}

// What a careful sweep gets: the middle octaves, where the RT60 is read, well clear of the noise.
TEST (StarterFiles, TheMiddleOctavesLieAtLeast75DecibelsAboveTheirNoise)
{
    for (const auto& room : starterRooms())
    {
        SCOPED_TRACE (room.fileName);
        const auto sound = committedStarter (room);
        ASSERT_FALSE (sound.samples.empty());
        const auto analysis = ekkora::analyseRoom (sound.samples, sound.sampleRate, "sweep");

        for (const auto& band : analysis.bands)
            if (band.band == "500" || band.band == "1k")
                EXPECT_GE (band.inrDb, 75.0) << band.band;
    }
}

// An exponential decay of white noise whose end level is known, with and without noise laid over the
// response: only the start of the decay comes from the response, the end from the decay alone.
TEST (DecayEnd, ReadsTheDecayAloneAgainstTheStartTheAnalysisFinds)
{
    constexpr double rt60 = 0.5, seconds = 0.8;
    const auto length = static_cast<std::size_t> (seconds * rate);

    for (const double noiseRms : { 0.0, 1e-4 })
    {
        Random random (7);
        SynthesizedRoom room;

        for (std::size_t i = 0; i < length; ++i)
        {
            const double decay = random.gaussian() * std::pow (10.0, -3.0 * static_cast<double> (i) / rate / rt60);
            room.decay.push_back (decay);
            room.response.push_back (decay + noiseRms * random.gaussian());
        }

        // The window ends 4 ms before the file and spans 50 ms, over which the decay falls 6 dB: its
        // mean energy sits 0.34 dB above the level at its middle.
        const double middle = seconds - 0.004 - 0.025;
        const double expected = -60.0 * middle / rt60 + 0.34;

        for (double left : decayLeftAtEndDb (room, rate))
            EXPECT_NEAR (left, expected, 3.0) << noiseRms;
    }
}

// A file that ends with its decay still audible cuts it off; one that runs on long after only adds
// what the noise left; so each ends once its slowest octave is 80 dB down, and not much later.
TEST (StarterRooms, EachFileEndsOnceItsSlowestOctaveHasDecayed80Decibels)
{
    for (const auto& room : starterRooms())
    {
        SCOPED_TRACE (room.fileName);
        const auto left = decayLeftAtEndDb (synthesizeRoom (room.model, room.seconds, starterSampleRate), starterSampleRate);
        const double slowest = *std::max_element (left.begin(), left.end());

        EXPECT_LE (slowest, -80.0);
        EXPECT_GT (slowest, -90.0);
    }
}

} // namespace
