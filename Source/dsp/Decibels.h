#pragma once

namespace ekkora
{

// 10·log10(power); anything at or below 1e-30 (zero, negative, NaN) reads as -300 dB.
// Any thread.
double dbPow (double power);

} // namespace ekkora
