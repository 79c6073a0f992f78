#pragma once

#include "RoomMaking.h"

#include <juce_core/juce_core.h>

#include <functional>

// Makes the room file of the impulse response in source (see readImpulseResponse for what it takes and
// makeRoomFile for what it writes). On failure error holds one sentence naming the file and roomBytes
// is not touched. progress, when given, receives the fraction of the analysis done; it may throw to
// abandon the work, and the exception leaves through here with roomBytes untouched. Any thread; it
// reads the file and analyses it, a second or two for a long response.
bool makeRoomFromImpulseResponse (const juce::File& source, const RoomOrigin& origin, juce::MemoryBlock& roomBytes,
                                  juce::String& error, const std::function<void (double)>& progress = {});

// Turns a ".wav", ".aif" or ".aiff" impulse response into a room in the library folder: made as above
// with importedFileOrigin (source), placed by the library's naming rule with the first candidate
// "<source's name without extension>.ekkora". On success written is the room's file in the library
// (an identical room already there is taken as it is). progress is handed on as above: an exception
// thrown from it leaves through here before anything is written. On failure nothing is written,
// written is not touched and error holds one sentence for the user, one of:
//   "Couldn't find kitchen.wav."  "Couldn't open kitchen.wav."  "kitchen.wav is empty."
//   "kitchen.wav is too large to be an impulse response."  "kitchen.wav isn't a WAVE or AIFF file."
//   "The audio in kitchen.wav couldn't be read; the file may be damaged."
//   "kitchen.wav stores its samples in a way Ekkora can't read; it reads 16-, 24- and 32-bit samples."
//   "kitchen.wav has 8-bit samples, too coarse for an impulse response; save it with 16 bits or more."
//   "kitchen.wav has a sample rate Ekkora can't play; it plays 8000 to 768000 Hz."
//   "kitchen.wav holds no audio."  "kitchen.wav holds samples that aren't numbers."
//   "kitchen.wav is longer than the 60 seconds an impulse response may last."  "kitchen.wav is silent."
//   "Couldn't write kitchen.ekkora into the library."
// Any thread that owns the library folder for the moment (the window imports on a thread of its own).
bool importImpulseResponse (const juce::File& source, const juce::File& library, juce::File& written, juce::String& error,
                            const std::function<void (double)>& progress = {});
