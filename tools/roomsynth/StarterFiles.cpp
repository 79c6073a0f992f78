#include "StarterFiles.h"

#include "JsonText.h"
#include "RoomFileWriter.h"
#include "RoomSynth.h"

namespace roomsynth
{
namespace
{
// Fixed, so that making the files again gives the same bytes.
const char* const createdAt = "2025-03-14T16:00:00Z";
const char* const credit = "Modeled by Ekkora from the geometry and materials of a typical room; not a recording.";

void writeBands (JsonText& json, const std::vector<ekkora::BandAnalysis>& bands)
{
    json.beginArray();

    for (const auto& band : bands)
    {
        // The values are measured on the modeled response; the room itself was never measured.
        json.beginObject()
            .key ("band").value (band.band)
            .key ("status").value ("modeled")
            .key ("source").value (band.source)
            .key ("inr_db").value (band.inrDb)
            .key ("edt").value (band.edt)
            .key ("t20").value (band.t20)
            .key ("t30").value (band.t30)
            .key ("c50").value (band.c50)
            .key ("c80").value (band.c80)
            .key ("d50").value (band.d50)
            .key ("level_db").value (band.levelDb)
            .endObject();
    }

    json.endArray();
}

void writeTaps (JsonText& json, const std::vector<std::pair<double, double>>& taps)
{
    json.beginArray();

    for (const auto& [seconds, gain] : taps)
        json.beginObject().key ("t").value (seconds).key ("g").value (gain).endObject();

    json.endArray();
}

void writeTone (JsonText& json, const std::vector<std::pair<double, double>>& tone)
{
    json.beginArray();

    for (const auto& [hz, db] : tone)
        json.beginArray().value (hz).value (db).endArray();

    json.endArray();
}

std::vector<double> widened (const std::vector<float>& samples)
{
    return std::vector<double> (samples.begin(), samples.end());
}
} // namespace

std::string starterMetadata (const StarterRoom& room, const ekkora::RoomAnalysis& analysis)
{
    JsonText json;
    json.beginObject()
        .key ("format").value ("ekkora")
        .key ("version").value (1)
        .key ("name").value (room.name)
        .key ("creator").value ("ekkora")
        .key ("type").value (room.type)
        .key ("created").value (createdAt)
        .key ("rt60_mid").value (analysis.rt60Mid)
        .key ("bands");
    writeBands (json, analysis.bands);
    json.key ("taps");
    writeTaps (json, analysis.taps);
    json.key ("tone");
    writeTone (json, analysis.tone);
    json.key ("capture").beginObject().key ("method").value ("file").endObject()
        .key ("grade").value ("A")
        .key ("starter").value (true)
        .key ("kind").value (room.kind)
        .key ("credit").value (credit)
        .endObject();
    return json.text();
}

std::vector<float> starterResponse (const StarterRoom& room)
{
    const auto synthesized = synthesizeRoom (room.model, room.seconds, starterSampleRate);
    return std::vector<float> (synthesized.response.begin(), synthesized.response.end());
}

std::vector<std::uint8_t> makeStarterFile (const StarterRoom& room)
{
    const auto samples = starterResponse (room);

    // Analysed as stored, so the metadata describes exactly the samples in the file.
    const auto analysis = ekkora::analyseRoom (widened (samples), starterSampleRate, "sweep");
    return composeRoomFile (samples, starterSampleRate, starterMetadata (room, analysis));
}

} // namespace roomsynth
