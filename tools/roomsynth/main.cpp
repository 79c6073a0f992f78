// ekkora-roomsynth: makes the starter rooms, describes their models, and plays sounds through rooms.
//
//   ekkora-roomsynth write <folder> [file name]        all twenty starter files, or one of them
//   ekkora-roomsynth describe [file name]               model and analysis of each starter room, or of one
//   ekkora-roomsynth render <room> <dry.wav> <out.wav>  a dry sound through a room file
#include "DecayEnd.h"
#include "Render.h"
#include "RoomSynth.h"
#include "StarterCatalogue.h"
#include "StarterFiles.h"
#include "WaveFile.h"

#include "dsp/Resample.h"
#include "dsp/RoomAnalysis.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <string>

namespace
{
using namespace roomsynth;

// Writes each starter room's bytes to folder/fileName. An empty only writes them all; otherwise
// only the room whose file name matches is written. Returns 1 at the first file that couldn't be
// written, leaving earlier ones in place. If only matches no room, nothing is written and it still
// returns 0.
int writeAll (const std::string& folder, const std::string& only)
{
    for (const auto& room : starterRooms())
    {
        if (! only.empty() && room.fileName != only)
            continue;

        const auto bytes = makeStarterFile (room);
        const auto path = folder + "/" + room.fileName;
        std::ofstream out (path, std::ios::binary);
        out.write (reinterpret_cast<const char*> (bytes.data()), static_cast<std::streamsize> (bytes.size()));

        // Checking the stream after the write catches a failed open as well as a failed write,
        // since either sets the stream's failure state.
        if (! out)
        {
            std::fprintf (stderr, "Couldn't write %s.\n", path.c_str());
            return 1;
        }
    }

    return 0;
}

// Mean power of the last 50 ms against the peak sample's power: where the stored decay has got to
// when the file ends.
double endLevelDb (const std::vector<float>& x, double sampleRate)
{
    // The window is 50 ms in samples, capped at the length of x; at 48 kHz that is 2400 samples.
    const auto window = std::min (x.size(), static_cast<std::size_t> (std::lround (0.05 * sampleRate)));
    double peak = 0.0, sum = 0.0;

    for (float v : x)
        peak = std::max (peak, static_cast<double> (v) * v);

    // Sums the squared samples of the last window. For an empty x the window is zero, so nothing
    // is summed and the result falls to -300.
    for (auto i = x.size() - window; i < x.size(); ++i)
        sum += static_cast<double> (x[i]) * x[i];

    // Gives the window's mean power over the peak power in dB: a mean of 1e-7 against a peak of
    // 1e-1 gives -60 dB. Returns -300 when either is zero, so log10 never sees zero.
    return peak > 0.0 && sum > 0.0 ? 10.0 * std::log10 (sum / static_cast<double> (window) / peak) : -300.0;
}

void describeRoom (const StarterRoom& room)
{
    const auto synthesized = synthesizeRoom (room.model, room.seconds, starterSampleRate);
    // The response is narrowed to float first, so the analysis and endLevelDb see samples at float
    // precision.
    const std::vector<float> stored (synthesized.response.begin(), synthesized.response.end());
    const auto analysis = ekkora::analyseRoom (std::vector<double> (stored.begin(), stored.end()), starterSampleRate, "sweep");
    const auto& a = synthesized.acoustics;

    std::printf ("%s  (%.2f s, V %.0f m3, modes below %.0f Hz: %d, image sources to %.0f ms)\n", room.name.c_str(), room.seconds,
                 a.volume, a.modalLimitHz, synthesized.modeCount, a.earlySeconds * 1000.0);
    std::printf ("  model RT60 :");

    for (double t : a.rt60)
        std::printf (" %5.2f", t);

    std::printf ("\n  band       :");

    for (const auto& band : analysis.bands)
        std::printf (" %5s", band.band.c_str());

    // Prints one labelled row with a column per analysed band. It reads whichever field the
    // pointer-to-member names, so T30, EDT, C80, INR and level share one loop.
    const auto row = [&] (const char* label, auto member) {
        std::printf ("\n  %-11s:", label);

        for (const auto& band : analysis.bands)
            std::printf (" %5.2f", band.*member);
    };
    row ("T30", &ekkora::BandAnalysis::t30);
    row ("EDT", &ekkora::BandAnalysis::edt);
    row ("C80", &ekkora::BandAnalysis::c80);
    row ("INR", &ekkora::BandAnalysis::inrDb);
    row ("level", &ekkora::BandAnalysis::levelDb);
    // Whether the file runs long enough for the decay itself, without the noise, to be over.
    std::printf ("\n  %-11s:", "left at end");

    for (double db : decayLeftAtEndDb (synthesized, starterSampleRate))
        std::printf (" %5.1f", db);

    // Printing the end level of the decay alone beside that of the full response separates how far
    // the decay itself fell from what the added noise leaves at the end.
    const std::vector<float> decay (synthesized.decay.begin(), synthesized.decay.end());
    std::printf ("\n  rt60_mid %.3f  end %.1f dB (decay alone %.1f dB, noise %.1f dB)  taps:", analysis.rt60Mid,
                 endLevelDb (stored, starterSampleRate), endLevelDb (decay, starterSampleRate),
                 room.model.noise.levelDbfs - sweepGainDb + 1.0);

    for (const auto& [t, g] : analysis.taps)
        std::printf (" (%.2f ms, %.3f)", t * 1000.0, g);

    std::printf ("\n  tone:");

    // Only every twelfth point of the tone curve is printed, to keep the line short.
    for (std::size_t i = 0; i < analysis.tone.size(); i += 12)
        std::printf (" %.0fHz %.1f", analysis.tone[i].first, analysis.tone[i].second);

    std::printf ("\n\n");
}

int render (const std::string& roomPath, const std::string& dryPath, const std::string& outPath)
{
    MonoSound room, dry;
    std::string error;

    // If the room file fails to read, the dry file is not read at all, and error holds the
    // sentence from whichever read failed.
    if (! readWave (roomPath, room, error) || ! readWave (dryPath, dry, error))
    {
        std::fprintf (stderr, "%s\n", error.c_str());
        return 1;
    }

    // The dry sound is resampled only when the two rates differ, by the ratio dry rate over room
    // rate, so the convolution and the output run at the room's rate. A 44.1 kHz sound into a 48
    // kHz room gives 0.91875.
    const auto resampled = dry.sampleRate == room.sampleRate ? dry.samples : ekkora::resample (dry.samples, dry.sampleRate / room.sampleRate);
    const auto wet = convolveNormalised (resampled, room.samples);
    return writeWave16 (outPath, wet, static_cast<std::uint32_t> (room.sampleRate)) ? 0 : 1;
}

int usage()
{
    std::fprintf (stderr, "usage: ekkora-roomsynth write <folder> [file name] | describe [file name] | render <room> <dry.wav> <out.wav>\n");
    return 2;
}
} // namespace

int main (int argc, char** argv)
{
    // A missing command becomes empty and falls through to usage, which returns 2. Describe with a
    // file name that matches no room prints nothing and still returns 0.
    const std::string command = argc > 1 ? argv[1] : "";

    if (command == "write" && (argc == 3 || argc == 4))
        return writeAll (argv[2], argc == 4 ? argv[3] : "");

    if (command == "describe" && argc <= 3)
    {
        for (const auto& room : starterRooms())
            if (argc == 2 || room.fileName == argv[2])
                describeRoom (room);

        return 0;
    }

    if (command == "render" && argc == 5)
        return render (argv[2], argv[3], argv[4]);

    return usage();
}
