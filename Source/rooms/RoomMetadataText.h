#pragma once

#include "rooms/JsonText.h"

#include "dsp/RoomAnalysis.h"

#include <string>

namespace roomfile
{

// What a room file says about a room beyond its analysis.
struct RoomDescription
{
    std::string name;
    std::string creator;
    std::string type = "reverb";  // "reverb", "delay" or "eq"
    std::string created;          // ISO 8601 UTC, as in "2026-10-20T04:04:06Z"
    std::string captureMethod;    // the "capture" object's "method"
    std::string bandStatus;       // every band's "status"
    std::string grade;
    bool starter = false;
    std::string kind;
    std::string credit;
};

// The "ekrm" metadata of a room as compact JSON, keys in the format's order: format, version, name,
// creator, type, created, rt60_mid, bands (each with band, status, source, inr_db, edt, t20, t30,
// c50, c80, d50, level_db), taps, tone, capture, grade, starter, kind, credit. Plain C++, any thread.
std::string metadataText (const RoomDescription& description, const ekkora::RoomAnalysis& analysis);

// The parts of an analysis as the metadata writes them, for other JSON that shows an analysis: the
// bands (each with its own status), the taps as {"t","g"} objects, the tone as [Hz, dB] pairs.
// Any thread.
void writeBands (JsonText& json, const std::vector<ekkora::BandAnalysis>& bands);
void writeTaps (JsonText& json, const std::vector<std::pair<double, double>>& taps);
void writeTone (JsonText& json, const std::vector<std::pair<double, double>>& tone);

} // namespace roomfile
