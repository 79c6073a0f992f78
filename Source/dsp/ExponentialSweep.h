#pragma once

#include <string>
#include <vector>

namespace ekkora
{

// An exponential sine sweep for measuring a space: its frequency rises from fromHz to toHz so that
// every octave takes the same time. Played through a system that distorts, each harmonic of the
// recording then comes back from the deconvolution at a fixed time before the linear response
// (see harmonicLeadSeconds), where it can be cut off.
struct SweepSettings
{
    double sampleRate = 48000.0;
    double seconds = 10.0;
    double fromHz = 20.0;
    double toHz = 20000.0;
};

// An empty text when the settings describe a sweep that can be played, otherwise one sentence
// saying what is wrong: rate 8000 … 768000 Hz, length 0.5 … 60 s, 1 Hz ≤ fromHz, fromHz at least
// an octave below toHz, toHz below the Nyquist frequency. Any thread.
std::string sweepSettingsProblem (const SweepSettings& settings);

// The sweep sin(2π·fromHz·L·(e^(t/L) − 1)) with L = seconds / ln(toHz / fromHz), peak 1, faded in
// with a raised cosine over its first half octave and out over its last twelfth of an octave, so
// that it starts and ends without a click and its spectrum falls away quickly outside the swept
// band. Empty when sweepSettingsProblem finds a problem. Any thread but the audio thread.
std::vector<double> exponentialSweep (const SweepSettings& settings);

// How long before the linear response the deconvolution places the response of the order-th
// harmonic (2 for the second): L·ln(order). Any thread.
double harmonicLeadSeconds (const SweepSettings& settings, int order);

} // namespace ekkora
