#pragma once

#include "DecodedAudio.h"
#include "EkkoraData.h"
#include "RiffBytes.h"

// Decodes WAVE audio, guarded against what the framework's reader would trust blindly: declared sizes
// beyond the data, metadata chunks it sizes memory from, formats it cannot deliver, sample rates no
// capture uses, samples that are not finite. Says why when the audio is refused. Any thread.
AudioFault decodeWaveAudio (riff::ByteView bytes, const AudioLimits& limits, DecodedAudio& wave);

// decodeWaveAudio without limits; false when the audio is unreadable. Any thread.
bool readWaveAudio (riff::ByteView bytes, DecodedAudio& wave);

// readWaveAudio into room.audio and room.sampleRate. Any thread.
bool readRoomAudio (riff::ByteView bytes, EkkoraData& room);
