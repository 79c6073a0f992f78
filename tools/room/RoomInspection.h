#pragma once

#include "rooms/EkkoraData.h"

#include "dsp/RoomAnalysis.h"

#include <juce_core/juce_core.h>

#include <functional>

// A room file's stored metadata beside a fresh analysis of its own audio.
struct RoomInspection
{
    EkkoraData room;
    ekkora::RoomAnalysis stored;
    ekkora::RoomAnalysis measured;
    juce::String measuredGrade; // what the grade rule gives for the measured INR

    // What differs beyond the rounding of the file's six digits, as "rt60_mid", "inr_mid", "grade",
    // "taps", "tone" or "<band>.<key>" ("500.t30"), in that order.
    juce::StringArray differences;
};

// Reads and parses the room file, analyses its audio (the first channel, as the import does) and
// compares. Fails with one sentence when the file cannot be read or is not a room. progress, when
// given, receives the fraction of the analysis done. Any thread.
bool inspectRoomFile (const juce::File& file, RoomInspection& inspection, juce::String& error,
                      const std::function<void (double)>& progress = {});

// The band values compared, as (key in the file, member of the analysis).
struct BandValue
{
    const char* key;
    double ekkora::BandAnalysis::*member;
};

const std::vector<BandValue>& comparedBandValues();
