/*
 * Circle constants shared by the DSP code: pi and two pi.
 */
#pragma once

namespace ekkora
{
constexpr double pi = 3.14159265358979323846;
constexpr double twoPi = 2.0 * pi;
} // namespace ekkora
