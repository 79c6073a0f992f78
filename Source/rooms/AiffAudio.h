#pragma once

#include "DecodedAudio.h"
#include "RiffBytes.h"

// Decodes AIFF and AIFF-C audio (uncompressed integer samples, either byte order, or 32-bit floating
// point) with the framework's AIFF reader, guarded as the WAVE reader is: the reader only ever sees a
// clean copy holding the file's own "COMM" chunk and the sound data really present, so none of the
// metadata chunks it would size memory from or loop over reach it, and the same rules for sample
// format, channels, rate, length and finite samples apply. Says why when the audio is refused.
// Any thread.
AudioFault decodeAiffAudio (riff::ByteView bytes, const AudioLimits& limits, DecodedAudio& aiff);
