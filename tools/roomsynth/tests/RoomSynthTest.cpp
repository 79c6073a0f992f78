#include "Canvas.h"
#include "Flutter.h"
#include "Materials.h"
#include "RoomModes.h"
#include "StarterCatalogue.h"
#include "WaveFile.h"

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

TEST (StarterFiles, EveryResponseHasDecayedAndFadedToSilenceByItsEnd)
{
    for (const auto& room : starterRooms())
    {
        SCOPED_TRACE (room.fileName);
        MonoSound sound;
        std::string error;
        ASSERT_TRUE (readWave (std::string (EKKORA_SOURCE_DIR) + "/Resources/starters/" + room.fileName, sound, error)) << error;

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

} // namespace
