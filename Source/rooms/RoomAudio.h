#pragma once

#include "EkkoraData.h"
#include "RiffBytes.h"

// Decodes a room file's WAVE audio into room.audio and room.sampleRate, guarded against what the
// framework's reader would trust blindly: declared sizes beyond the data, metadata chunks it sizes
// memory from, formats it cannot deliver. False when the audio is unreadable. Any thread.
bool readRoomAudio (riff::ByteView bytes, EkkoraData& room);
