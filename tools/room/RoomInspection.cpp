/*
 * Checks a room file's stored metadata against a fresh analysis of its audio. inspectRoomFile
 * parses the file, rebuilds the stored analysis from its metadata, analyses the first audio
 * channel and grades the measured INR. compare then lists every key whose stored and measured
 * values differ beyond a margin. Times, levels and ratios each have their own margin, and
 * comparedBandValues supplies the band fields under the keys the inspect printers use.
 */
#include "RoomInspection.h"

#include "rooms/RoomFile.h"
#include "rooms/RoomGrade.h"
#include "rooms/StoredAnalysis.h"

#include <cmath>

namespace
{
// Stored numbers carry six significant digits; these margins lie far above that rounding and far
// below any difference that changes how a room sounds or reads.
bool timesDiffer (double a, double b)
{
    // The margin is the larger of 0.5 ms and 1 %: 2.0 s against 2.015 s differs by 0.015, under
    // 0.02, so the two match. Below 0.05 s the fixed 0.0005 s takes over.
    return std::abs (a - b) > juce::jmax (0.0005, 0.01 * juce::jmax (std::abs (a), std::abs (b)));
}

bool levelsDiffer (double a, double b)
{
    // Levels in dB match within 0.1 dB.
    return std::abs (a - b) > 0.1;
}

bool ratiosDiffer (double a, double b)
{
    // Ratios, such as tap gains and d50, match within 0.005.
    return std::abs (a - b) > 0.005;
}

bool pointsDiffer (const std::vector<std::pair<double, double>>& a, const std::vector<std::pair<double, double>>& b,
                   const std::function<bool (std::pair<double, double>, std::pair<double, double>)>& differ)
{
    // Lists of different length always differ, before any point is compared.
    if (a.size() != b.size())
        return true;

    for (size_t i = 0; i < a.size(); ++i)
        if (differ (a[i], b[i]))
            return true;

    return false;
}

const ekkora::BandAnalysis* findBand (const std::vector<ekkora::BandAnalysis>& bands, const std::string& label)
{
    for (const auto& band : bands)
        if (band.band == label)
            return &band;

    return nullptr;
}

juce::StringArray compare (const RoomInspection& in)
{
    juce::StringArray differences;
    // Tap times may move by up to half a sample: at 48 000 Hz, a tap moved by more than about 10.4
    // microseconds counts.
    const double sampleSeconds = 1.0 / in.room.sampleRate;

    if (timesDiffer (in.stored.rt60Mid, in.measured.rt60Mid))
        differences.add ("rt60_mid");

    if (levelsDiffer (in.stored.inrMidDb, in.measured.inrMidDb))
        differences.add ("inr_mid");

    if (in.room.grade != in.measuredGrade)
        differences.add ("grade");

    if (pointsDiffer (in.stored.taps, in.measured.taps, [&] (auto a, auto b) {
            return std::abs (a.first - b.first) > 0.5 * sampleSeconds || ratiosDiffer (a.second, b.second);
        }))
        differences.add ("taps");

    if (pointsDiffer (in.stored.tone, in.measured.tone, [] (auto a, auto b) {
            // Tone frequencies must agree within 0.01 % of the stored one, so 1000 Hz allows 0.1
            // Hz, and levels within 0.1 dB.
            return std::abs (a.first - b.first) > 1e-4 * a.first || levelsDiffer (a.second, b.second);
        }))
        differences.add ("tone");

    for (const auto& fresh : in.measured.bands)
    {
        // When a measured band has no stored counterpart, every value of that band is reported.
        const auto* kept = findBand (in.stored.bands, fresh.band);

        for (const auto& [key, member] : comparedBandValues())
        {
            const juce::String name (key);
            // edt, t20 and t30 use the time margin, d50 the ratio margin, and inr_db, c50, c80 and
            // level_db the 0.1 dB level margin.
            const bool isTime = name == "edt" || name == "t20" || name == "t30";
            const bool isRatio = name == "d50";
            const bool differs = kept == nullptr
                                 || (isTime    ? timesDiffer (kept->*member, fresh.*member)
                                     : isRatio ? ratiosDiffer (kept->*member, fresh.*member)
                                               : levelsDiffer (kept->*member, fresh.*member));

            if (differs)
                differences.add (juce::String (fresh.band) + "." + key);
        }
    }

    return differences;
}

std::vector<double> firstChannel (const juce::AudioBuffer<float>& audio)
{
    // Only channel 0 is analysed, so for a stereo room the second channel never enters the
    // measured values.
    return { audio.getReadPointer (0), audio.getReadPointer (0) + audio.getNumSamples() };
}
} // namespace

const std::vector<BandValue>& comparedBandValues()
{
    using B = ekkora::BandAnalysis;
    // Keys paired with pointers to BandAnalysis members. The keys form the difference names, and
    // their order sets the row order of the inspect band table.
    static const std::vector<BandValue> values { { "inr_db", &B::inrDb }, { "edt", &B::edt }, { "t20", &B::t20 },
                                                 { "t30", &B::t30 },      { "c50", &B::c50 }, { "c80", &B::c80 },
                                                 { "d50", &B::d50 },      { "level_db", &B::levelDb } };
    return values;
}

bool inspectRoomFile (const juce::File& file, RoomInspection& inspection, juce::String& error,
                      const std::function<void (double)>& progress)
{
    juce::MemoryBlock bytes;

    if (! file.existsAsFile() || ! file.loadFileAsData (bytes))
    {
        error = "Couldn't open " + file.getFileName() + ".";
        return false;
    }

    // Parse errors get the file name in front so the one-line failure says which file.
    if (! parseEkkora (bytes, inspection.room, error))
    {
        error = file.getFileName() + ": " + error;
        return false;
    }

    // The stored analysis is rebuilt from both the parsed room and the raw metadata object in the
    // same bytes.
    inspection.stored = storedAnalysis (inspection.room, roomMetadataObject (bytes));
    inspection.measured = ekkora::analyseRoom (firstChannel (inspection.room.audio), inspection.room.sampleRate, {}, progress);
    inspection.measuredGrade = roomGradeForInr (inspection.measured.inrMidDb);
    inspection.differences = compare (inspection);
    return true;
}
