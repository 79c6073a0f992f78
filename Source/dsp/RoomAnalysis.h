#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace ekkora
{

// The ISO 3382-1 room-acoustic parameters of one octave band.
struct BandAnalysis
{
    std::string band;       // nominal centre as written in room files: "63", "125", … "1k", … "8k"
    double centreHz = 0.0;  // exact base-ten mid-band frequency
    std::string status;     // "measured", or "extended" when the INR is below the 45 dB that T30 needs
    std::string source;     // the excitation the response was measured with
    double inrDb = 0.0;     // impulse-response-to-noise ratio
    double edt = 0.0;       // seconds, from the 0 … −10 dB part of the decay
    double t20 = 0.0;       // seconds, from −5 … −25 dB
    double t30 = 0.0;       // seconds, from −5 … −35 dB
    double c50 = 0.0;       // dB
    double c80 = 0.0;       // dB
    double d50 = 0.0;       // 0 … 1
    double levelDb = 0.0;   // band energy of the response, dB relative to a unit impulse
};

// What a room file says about its response.
struct RoomAnalysis
{
    std::vector<BandAnalysis> bands;                 // 63 Hz … 8 kHz
    double rt60Mid = 0.0;                            // mean T30 of the 500 Hz and 1 kHz bands
    double inrMidDb = 0.0;                           // mean INR of the same two bands
    std::vector<std::pair<double, double>> taps;     // (seconds, gain): direct sound and first reflections
    std::vector<std::pair<double, double>> tone;     // toneCurve at six bands per octave
};

// Where the noise floor cuts the decay of one band's energy (Lundeby's iteration). Times and
// indices count samples of the energy vector; the decay line is in dB of energy per sample over
// seconds after the onset.
struct NoiseFloor
{
    std::size_t crossIndex = 0;    // first sample that belongs to the noise, not to the decay
    double noisePower = 0.0;       // mean energy per sample of the noise
    double slopeDbPerSecond = 0.0; // late decay; 0 when no decay was found
    double interceptDb = -300.0;   // the late decay line's level at the onset
    double startDb = -300.0;       // the level at the onset of a line through the whole decay
};

// The mean of one value of the mid-frequency bands, 500 Hz and 1 kHz, found by their labels: what
// "rt60_mid" is of T30. 0 when either band is missing. Any thread.
double midBandMean (const std::vector<BandAnalysis>& bands, double BandAnalysis::*value);

// Whole analysis of a room's impulse response. progress, when given, receives the fraction done after
// each band and at the end; it may throw to stop the analysis, which holds nothing but its own
// vectors then. Any thread.
RoomAnalysis analyseRoom (const std::vector<double>& ir, double sampleRate, const std::string& source,
                          const std::function<void (double)>& progress = {});

// The octave bands analysed, in order, as (nominal label, exact centre in Hz). Any thread.
std::vector<std::pair<std::string, double>> octaveBands();

// x through a sixth-order Butterworth octave band-pass (IEC 61260 base-ten band edges) centred on
// centreHz, run forward. An upper edge beyond 0.45 × sampleRate is lowered to it; a band that lies wholly
// beyond gives silence. Any thread.
std::vector<double> octaveBandFilter (const std::vector<double>& x, double sampleRate, double centreHz);

// One band of the analysis from the band-filtered response. Any thread.
BandAnalysis analyseBand (const std::vector<double>& bandSignal, double sampleRate);

// First sample at which the energy reaches 20 dB below its maximum. Any thread.
std::size_t findOnset (const std::vector<double>& energy);

// Lundeby's estimate of the noise level and of where the decay sinks into it. Any thread.
NoiseFloor findNoiseFloor (const std::vector<double>& energy, std::size_t onset, double sampleRate);

// Schroeder's backward integral of the energy from the onset, stopped at the noise floor's cross
// point and continued past it by the late decay line (the energy the noise hides); the noise's mean
// energy is taken out of every sample. Entry k is the energy from sample onset + k on. Any thread.
std::vector<double> energyDecayCurve (const std::vector<double>& energy, std::size_t onset, const NoiseFloor& floor,
                                      double sampleRate);

// Reverberation time (seconds for 60 dB) from a least-squares line through the decay curve between
// topDb and bottomDb below its start; 0 when the range holds fewer than two samples. Any thread.
double decayTime (const std::vector<double>& decayCurve, double sampleRate, double topDb, double bottomDb);

// The direct sound and up to three of the strongest reflections of the first 100 ms, on whole
// samples, in increasing time, as (seconds from the start, gain relative to the strongest). A
// reflection counts when it is a peak within ±1 ms and no more than 20 dB below the strongest
// arrival; when none reaches that, the strongest peak is taken alone. Any thread.
std::vector<std::pair<double, double>> findTaps (const std::vector<double>& ir, double sampleRate);

} // namespace ekkora
