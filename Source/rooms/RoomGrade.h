#pragma once

#include <string>

// The grade of a room that the program makes, from its impulse-to-noise ratio at mid frequencies
// (the mean INR of the 500 Hz and 1 kHz bands, the bands "rt60_mid" comes from):
//   "A" from 60 dB: the 45 dB that T30 needs with 15 dB to spare, what a careful sweep measurement gives;
//   "B" from 45 dB: T30 measured within the decay itself;
//   "C" below 45 dB: T30 only by extending the decay under the noise (a clap, a noisy recording).
// Any thread.
std::string roomGradeForInr (double inrMidDb);
