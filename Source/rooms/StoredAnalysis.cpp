/*
 * Rebuilds an analysis from what a room file already holds. Band objects come from the metadata's
 * "bands" array, read field by field, while rt60_mid, taps and tone come from the parsed room. The
 * mid-band INR is recomputed from the bands just read. The helpers turn any missing or wrongly
 * typed value into 0 or an empty string rather than failing.
 */
#include "StoredAnalysis.h"

#include <cmath>

namespace
{
double numberOf (const juce::var& object, const char* key)
{
    const auto v = object.getProperty (key, {});

    // Only JSON numbers count: a string such as "12" reads as 0.
    if (! (v.isInt() || v.isInt64() || v.isDouble()))
        return 0.0;

    const auto number = (double) v;
    // NaN and infinities also read as 0.
    return std::isfinite (number) ? number : 0.0;
}

juce::String textOf (const juce::var& object, const char* key)
{
    const auto v = object.getProperty (key, {});
    return v.isString() ? v.toString() : juce::String();
}

ekkora::BandAnalysis bandOf (const juce::var& object)
{
    ekkora::BandAnalysis band;
    band.band = textOf (object, "band").toStdString();
    band.status = textOf (object, "status").toStdString();
    band.source = textOf (object, "source").toStdString();
    band.inrDb = numberOf (object, "inr_db");
    band.edt = numberOf (object, "edt");
    band.t20 = numberOf (object, "t20");
    band.t30 = numberOf (object, "t30");
    band.c50 = numberOf (object, "c50");
    band.c80 = numberOf (object, "c80");
    band.d50 = numberOf (object, "d50");
    band.levelDb = numberOf (object, "level_db");
    return band;
}
} // namespace

ekkora::RoomAnalysis storedAnalysis (const EkkoraData& room, const juce::var& metadata)
{
    ekkora::RoomAnalysis stored;

    // A missing or non-array "bands" gives no bands, and entries that are not objects are skipped,
    // so stored.bands can be shorter than the file's list.
    if (const auto* bands = metadata.getProperty ("bands", {}).getArray())
        for (const auto& band : *bands)
            if (band.isObject())
                stored.bands.push_back (bandOf (band));

    stored.rt60Mid = room.rt60Mid;
    // Derived from the bands read here, not taken from any INR value in the file.
    stored.inrMidDb = ekkora::midBandMean (stored.bands, &ekkora::BandAnalysis::inrDb);
    stored.taps = room.taps;
    stored.tone = room.tone;
    return stored;
}
