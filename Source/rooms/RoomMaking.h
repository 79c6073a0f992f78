#pragma once

#include "DecodedAudio.h"

#include <juce_core/juce_core.h>

#include <functional>

// What a room that the program makes from an impulse response says about where it came from. The
// program writes such rooms (imports of files and sweep captures) with these words, so that they
// never pass for rooms the phone captured or for starters:
//   "creator"    empty: nobody published it;
//   "kind"       "imported";
//   every band's "status" "analyzed": its values were measured by Ekkora's own analysis of the file's
//                audio (the phone writes "measured" or "extended", the starters "modeled");
//   every band's "source" and the "capture" object's "method": the excitation, "file" for an impulse
//                response that came as a file, "sweep" for one the program measured with its sweep;
//   "grade"      from the mid-band INR (see RoomGrade.h); "starter" false.
struct RoomOrigin
{
    juce::String name;
    juce::String type = "reverb";  // "reverb", "delay" or "eq"
    juce::String credit;
    juce::String excitation = "file";
    juce::Time created;            // written as ISO 8601 UTC to the second
};

// The origin of a room imported from a file: named after the file (roomNameForImportedFile), credited as
// "Imported into Ekkora from <file name>.", created when the file was last modified (so that importing
// the same file again gives the same bytes, which the library naming takes as the room it has).
// Any thread.
RoomOrigin importedFileOrigin (const juce::File& source);

// The room file of an impulse response in the canonical layout: the analysis of its first channel
// (ISO 3382-1 bands, taps, tone curve, rt60_mid, INR) and the grade from it, its audio (one or two
// channels) as 32-bit float at its own rate. progress, when given, receives the fraction of the
// analysis done, and may throw to abandon it as analyseRoom allows. Any thread.
juce::MemoryBlock makeRoomFile (const DecodedAudio& response, const RoomOrigin& origin,
                                const std::function<void (double)>& progress = {});
