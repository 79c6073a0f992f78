/*
 * Renders room metadata as JSON text through JsonText's chained builder. Its calls must open and
 * close arrays and objects in pairs, and inside an object every value must follow a key.
 * metadataText writes the top-level fields in a fixed order and hands the bands, taps and tone
 * arrays to the three writers. Other JSON that shows an analysis uses those writers as well.
 */
#include "rooms/RoomMetadataText.h"

namespace roomfile
{
void writeBands (JsonText& json, const std::vector<ekkora::BandAnalysis>& bands)
{
    json.beginArray();

    for (const auto& band : bands)
    {
        // One object per band, with its keys in the format's order and each band's own status.
        json.beginObject()
            .key ("band").value (band.band)
            .key ("status").value (band.status)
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

    // Each (seconds, gain) tap becomes {"t": seconds, "g": gain}.
    for (const auto& [seconds, gain] : taps)
        json.beginObject().key ("t").value (seconds).key ("g").value (gain).endObject();

    json.endArray();
}

void writeTone (JsonText& json, const std::vector<std::pair<double, double>>& tone)
{
    json.beginArray();

    // Each tone point becomes a two-element [Hz, dB] array inside the outer array.
    for (const auto& [hz, db] : tone)
        json.beginArray().value (hz).value (db).endArray();

    json.endArray();
}

std::string metadataText (const RoomDescription& room, const ekkora::RoomAnalysis& analysis)
{
    JsonText json;
    json.beginObject()
        .key ("format").value ("ekkora")
        .key ("version").value (1)
        .key ("name").value (room.name)
        .key ("creator").value (room.creator)
        .key ("type").value (room.type)
        .key ("created").value (room.created)
        .key ("rt60_mid").value (analysis.rt60Mid)
        .key ("bands");
    // Works on a copy, so the caller's analysis keeps its own statuses while every written band
    // carries the description's bandStatus.
    auto bands = analysis.bands;

    for (auto& band : bands)
        band.status = room.bandStatus;

    writeBands (json, bands);
    json.key ("taps");
    writeTaps (json, analysis.taps);
    json.key ("tone");
    writeTone (json, analysis.tone);
    // "capture" is a nested object holding only "method"; the remaining keys close the top-level
    // object.
    json.key ("capture").beginObject().key ("method").value (room.captureMethod).endObject()
        .key ("grade").value (room.grade)
        .key ("starter").value (room.starter)
        .key ("kind").value (room.kind)
        .key ("credit").value (room.credit)
        .endObject();
    return json.text();
}

} // namespace roomfile
