#include "dsp/RoomAnalysis.h"

#include "dsp/Biquad.h"
#include "dsp/Constants.h"
#include "dsp/Decibels.h"
#include "dsp/ToneCurve.h"

#include <algorithm>
#include <cmath>
#include <complex>

namespace ekkora
{
namespace
{
// The highest band edge as a fraction of the sample rate, a little below the Nyquist frequency.
constexpr double maximumBandEdge = 0.45;

struct Line
{
    double slope = 0.0;
    double intercept = 0.0;
    bool valid = false;
};

// The three sections of a third-order Butterworth low-pass prototype moved to the band (pass band
// from lowHz to highHz) and through the bilinear transform with both edges prewarped, so the
// digital filter is exactly 3 dB down at the band edges.
std::vector<Biquad> designBandPass (double sampleRate, double lowHz, double highHz)
{
    const double k = 2.0 * sampleRate;
    const double w1 = k * std::tan (pi * lowHz / sampleRate);
    const double w2 = k * std::tan (pi * highHz / sampleRate);
    const double centreSquared = w1 * w2;
    const double width = w2 - w1;

    std::vector<Biquad> sections;

    for (int i = 0; i < 3; ++i)
    {
        const auto prototypePole = std::polar (1.0, pi * (2.0 * i + 4.0) / 6.0);
        const auto root = std::sqrt (prototypePole * prototypePole * width * width - 4.0 * centreSquared);

        for (const auto& pole : { (prototypePole * width + root) * 0.5, (prototypePole * width - root) * 0.5 })
        {
            if (pole.imag() <= 0.0)
                continue;

            // Section bw·s / (s² + a·s + b) with the pole pair pole, conj(pole).
            const double a = -2.0 * pole.real();
            const double b = std::norm (pole);
            const double a0 = k * k + a * k + b;
            Biquad section;
            section.b0 = width * k / a0;
            section.b1 = 0.0;
            section.b2 = -width * k / a0;
            section.a1 = (2.0 * b - 2.0 * k * k) / a0;
            section.a2 = (k * k - a * k + b) / a0;
            sections.push_back (section);
        }
    }

    return sections;
}

void runSection (const Biquad& s, std::vector<double>& x)
{
    Biquad::State state;

    for (auto& sample : x)
        sample = s.process (sample, state);
}

Line fitLine (const std::vector<double>& xs, const std::vector<double>& ys)
{
    const auto n = static_cast<double> (xs.size());

    if (xs.size() < 2)
        return {};

    double meanX = 0.0, meanY = 0.0;

    for (std::size_t i = 0; i < xs.size(); ++i)
    {
        meanX += xs[i];
        meanY += ys[i];
    }

    meanX /= n;
    meanY /= n;
    double sxx = 0.0, sxy = 0.0;

    for (std::size_t i = 0; i < xs.size(); ++i)
    {
        sxx += (xs[i] - meanX) * (xs[i] - meanX);
        sxy += (xs[i] - meanX) * (ys[i] - meanY);
    }

    if (sxx <= 0.0)
        return {};

    Line line;
    line.slope = sxy / sxx;
    line.intercept = meanY - line.slope * meanX;
    line.valid = true;
    return line;
}

double meanOf (const std::vector<double>& x, std::size_t from, std::size_t to)
{
    if (to <= from)
        return 0.0;

    double sum = 0.0;

    for (auto i = from; i < to; ++i)
        sum += x[i];

    return sum / static_cast<double> (to - from);
}

// The energy averaged over blocks from the onset: block mid-times in seconds after the onset and
// levels in dB.
struct Envelope
{
    std::vector<double> seconds;
    std::vector<double> levelsDb;
};

Envelope blockEnvelope (const std::vector<double>& energy, std::size_t onset, std::size_t blockLength, double sampleRate)
{
    Envelope envelope;

    for (auto start = onset; start + blockLength <= energy.size(); start += blockLength)
    {
        const double middle = static_cast<double> (start - onset) + 0.5 * static_cast<double> (blockLength);
        envelope.seconds.push_back (middle / sampleRate);
        envelope.levelsDb.push_back (dbPow (meanOf (energy, start, start + blockLength)));
    }

    return envelope;
}

std::size_t firstAtOrBelow (const std::vector<double>& levels, std::size_t from, double level)
{
    for (auto i = from; i < levels.size(); ++i)
        if (levels[i] <= level)
            return i;

    return levels.size();
}

Line fitEnvelope (const Envelope& envelope, std::size_t from, std::size_t to)
{
    to = std::min (to, envelope.seconds.size());

    if (to <= from + 1)
        return {};

    // Blocks with nothing left once the noise is taken out carry no level to fit.
    std::vector<double> xs, ys;

    for (auto i = from; i < to; ++i)
    {
        if (envelope.levelsDb[i] > -250.0)
        {
            xs.push_back (envelope.seconds[i]);
            ys.push_back (envelope.levelsDb[i]);
        }
    }

    return fitLine (xs, ys);
}

// The envelope with the mean noise energy taken out, so the noise does not bend the late decay
// line upwards where the two meet.
Envelope withoutNoise (Envelope envelope, double noisePower)
{
    for (auto& level : envelope.levelsDb)
        level = dbPow (std::pow (10.0, level / 10.0) - noisePower);

    return envelope;
}

double crossTime (const Line& decay, double noiseDb)
{
    return (noiseDb - decay.intercept) / decay.slope;
}

std::size_t blockLengthFor (double seconds, double sampleRate)
{
    return std::max<std::size_t> (4, static_cast<std::size_t> (std::lround (seconds * sampleRate)));
}

double energyRatio (const std::vector<double>& decayCurve, double sampleRate, double seconds, bool asDecibels)
{
    const auto split = static_cast<std::size_t> (std::lround (seconds * sampleRate));
    const double total = decayCurve.empty() ? 0.0 : decayCurve.front();
    const double late = split < decayCurve.size() ? decayCurve[split] : 0.0;
    const double early = total - late;

    if (! asDecibels)
        return total > 0.0 ? early / total : 0.0;

    return dbPow (early) - dbPow (late);
}

std::vector<double> squared (const std::vector<double>& x)
{
    std::vector<double> energy (x.size());
    std::transform (x.begin(), x.end(), energy.begin(), [] (double v) { return v * v; });
    return energy;
}

bool isLocalPeak (const std::vector<double>& magnitude, std::size_t i, std::size_t halfWidth)
{
    const auto from = i >= halfWidth ? i - halfWidth : 0;
    const auto to = std::min (magnitude.size(), i + halfWidth + 1);

    // Strictly above the samples before it and not below those after, so a plateau yields one peak.
    for (auto j = from; j < to; ++j)
    {
        if (j < i && magnitude[j] >= magnitude[i])
            return false;
        if (j > i && magnitude[j] > magnitude[i])
            return false;
    }

    return magnitude[i] > 0.0;
}

} // namespace

std::vector<std::pair<std::string, double>> octaveBands()
{
    const char* labels[] = { "63", "125", "250", "500", "1k", "2k", "4k", "8k" };
    std::vector<std::pair<std::string, double>> bands;

    // Base-ten mid-band frequencies 1000 · 10^(3k/10), k = −4 … 3.
    for (int k = -4; k <= 3; ++k)
        bands.emplace_back (labels[k + 4], 1000.0 * std::pow (10.0, 0.3 * k));

    return bands;
}

std::vector<double> octaveBandFilter (const std::vector<double>& x, double sampleRate, double centreHz)
{
    const double halfOctave = std::pow (10.0, 0.15);
    const double lowHz = centreHz / halfOctave;
    // At or past the Nyquist frequency the prewarped edge folds over and the filter blows up; a rate
    // below 22.6 kHz only holds the 8 kHz band up to where its audio ends, and below 11.3 kHz none of it.
    const double highHz = std::min (centreHz * halfOctave, maximumBandEdge * sampleRate);

    if (lowHz >= highHz)
        return std::vector<double> (x.size(), 0.0);

    std::vector<double> y (x);

    for (const auto& section : designBandPass (sampleRate, lowHz, highHz))
        runSection (section, y);

    return y;
}

std::size_t findOnset (const std::vector<double>& energy)
{
    if (energy.empty())
        return 0;

    const double threshold = *std::max_element (energy.begin(), energy.end()) * 0.01;
    return static_cast<std::size_t> (std::find_if (energy.begin(), energy.end(), [threshold] (double e) { return e >= threshold; })
                                     - energy.begin());
}

NoiseFloor findNoiseFloor (const std::vector<double>& energy, std::size_t onset, double sampleRate)
{
    NoiseFloor result;
    const auto size = energy.size();
    result.crossIndex = size;

    if (onset >= size)
        return result;

    const auto lastTenth = size - std::max<std::size_t> (1, (size - onset) / 10);
    result.noisePower = meanOf (energy, lastTenth, size);
    double noiseDb = dbPow (result.noisePower);

    // A response without any noise (made, not recorded) decays to its end: nothing to cut.
    if (result.noisePower <= 1e-30)
        return result;

    // First pass: 10 ms blocks, a line from the envelope's peak down to 10 dB above the noise.
    auto envelope = blockEnvelope (energy, onset, blockLengthFor (0.010, sampleRate), sampleRate);

    if (envelope.levelsDb.size() < 3)
        return result;

    const auto peak = static_cast<std::size_t> (std::max_element (envelope.levelsDb.begin(), envelope.levelsDb.end())
                                                - envelope.levelsDb.begin());
    // The block that crosses the limit belongs to the fit; at least three blocks, however close
    // to the noise the decay starts.
    const auto firstBottom = std::max (firstAtOrBelow (envelope.levelsDb, peak, noiseDb + 10.0), peak + 2);
    auto decay = fitEnvelope (envelope, peak, firstBottom + 1);

    if (! decay.valid || decay.slope >= 0.0)
        return result;

    double cross = crossTime (decay, noiseDb);

    for (int iteration = 0; iteration < 5; ++iteration)
    {
        // Five blocks per 10 dB of decay, then the noise from 10 dB of decay past the cross point
        // (but at least the last tenth), then the late decay over the 20 dB above noise + 5 dB.
        const double blockSeconds = std::clamp (10.0 / -decay.slope / 5.0, 0.002, 0.05);
        envelope = blockEnvelope (energy, onset, blockLengthFor (blockSeconds, sampleRate), sampleRate);
        const double noiseStartSeconds = cross + 10.0 / -decay.slope;
        const auto noiseStart = std::min (lastTenth, onset + static_cast<std::size_t> (std::max (0.0, noiseStartSeconds) * sampleRate));
        result.noisePower = meanOf (energy, noiseStart, size);
        noiseDb = dbPow (result.noisePower);

        const auto envelopePeak = static_cast<std::size_t> (std::max_element (envelope.levelsDb.begin(), envelope.levelsDb.end())
                                                            - envelope.levelsDb.begin());
        // Never the peak block itself: it holds the direct sound, not the late decay.
        const auto top = std::max (envelopePeak + 1, firstAtOrBelow (envelope.levelsDb, 0, noiseDb + 25.0));
        const auto bottom = std::max (firstAtOrBelow (envelope.levelsDb, top, noiseDb + 5.0), top + 2);
        const auto lateDecay = fitEnvelope (withoutNoise (envelope, result.noisePower), top, bottom + 1);

        // A line falling 60 dB in under 5 ms is a fit to a few blocks of the direct sound.
        if (! lateDecay.valid || lateDecay.slope >= 0.0 || lateDecay.slope < -12000.0)
            break;

        decay = lateDecay;
        const double newCross = crossTime (decay, noiseDb);
        const bool settled = std::abs (newCross - cross) < blockSeconds;
        cross = newCross;

        if (settled)
            break;
    }

    result.slopeDbPerSecond = decay.slope;
    result.interceptDb = decay.intercept;
    result.startDb = decay.intercept;

    // The whole decay, from the envelope's peak down to 5 dB above the noise, places the start
    // level far more steadily than the short late line extrapolated back to the onset.
    const auto clean = withoutNoise (envelope, result.noisePower);
    const auto top = static_cast<std::size_t> (std::max_element (clean.levelsDb.begin(), clean.levelsDb.end()) - clean.levelsDb.begin());
    const auto wholeDecay = fitEnvelope (clean, top, std::max (firstAtOrBelow (clean.levelsDb, top, noiseDb + 5.0), top + 2) + 1);

    if (wholeDecay.valid && wholeDecay.slope < 0.0)
        result.startDb = wholeDecay.intercept;

    // With little decay above the noise a line can point anywhere; it cannot start far above the
    // peak (a little above is normal: the peak block is an average over its length).
    result.startDb = std::min (result.startDb, clean.levelsDb[top] + 10.0);

    const double crossSamples = std::max (1.0, cross * sampleRate);
    result.crossIndex = std::min (size, onset + static_cast<std::size_t> (std::min (crossSamples, static_cast<double> (size))));
    return result;
}

std::vector<double> energyDecayCurve (const std::vector<double>& energy, std::size_t onset, const NoiseFloor& floor,
                                      double sampleRate)
{
    if (onset >= energy.size())
        return {};

    const auto length = energy.size() - onset;
    const auto cross = std::clamp (floor.crossIndex, onset, energy.size()) - onset;
    std::vector<double> curve (length, 0.0);

    // The decay the noise hides goes on along the late decay line: a geometric series from the
    // line's energy at the cross point.
    double hidden = 0.0;
    double ratio = 0.0;

    if (floor.slopeDbPerSecond < 0.0)
    {
        ratio = std::pow (10.0, floor.slopeDbPerSecond / (10.0 * sampleRate));
        const double lineAtCross = floor.interceptDb + floor.slopeDbPerSecond * static_cast<double> (cross) / sampleRate;
        hidden = std::pow (10.0, lineAtCross / 10.0) / (1.0 - ratio);
    }

    double tail = hidden;

    for (auto k = cross; k < length; ++k)
    {
        curve[k] = tail;
        tail *= ratio;
    }

    // The noise's mean energy comes out of every sample before the cross point too; the running
    // sum never falls below what follows it.
    double sum = hidden;

    for (auto k = cross; k-- > 0;)
    {
        sum = std::max (sum + energy[onset + k] - floor.noisePower, k + 1 < length ? curve[k + 1] : 0.0);
        curve[k] = sum;
    }

    return curve;
}

double decayTime (const std::vector<double>& decayCurve, double sampleRate, double topDb, double bottomDb)
{
    if (decayCurve.empty() || decayCurve.front() <= 0.0)
        return 0.0;

    const double reference = dbPow (decayCurve.front());
    std::vector<double> xs, ys;

    for (std::size_t k = 0; k < decayCurve.size(); ++k)
    {
        const double level = dbPow (decayCurve[k]) - reference;

        if (level < bottomDb)
            break;

        if (level <= topDb)
        {
            xs.push_back (static_cast<double> (k) / sampleRate);
            ys.push_back (level);
        }
    }

    const auto line = fitLine (xs, ys);
    return line.valid && line.slope < 0.0 ? -60.0 / line.slope : 0.0;
}

BandAnalysis analyseBand (const std::vector<double>& bandSignal, double sampleRate)
{
    BandAnalysis band;
    const auto energy = squared (bandSignal);
    const auto onset = findOnset (energy);
    const auto floor = findNoiseFloor (energy, onset, sampleRate);
    const auto curve = energyDecayCurve (energy, onset, floor, sampleRate);

    band.inrDb = floor.startDb - dbPow (floor.noisePower);
    band.status = band.inrDb >= 45.0 ? "measured" : "extended";
    band.edt = decayTime (curve, sampleRate, 0.0, -10.0);
    band.t20 = decayTime (curve, sampleRate, -5.0, -25.0);
    band.t30 = decayTime (curve, sampleRate, -5.0, -35.0);
    band.c50 = energyRatio (curve, sampleRate, 0.050, true);
    band.c80 = energyRatio (curve, sampleRate, 0.080, true);
    band.d50 = energyRatio (curve, sampleRate, 0.050, false);
    band.levelDb = dbPow (curve.empty() ? 0.0 : curve.front());
    return band;
}

std::vector<std::pair<double, double>> findTaps (const std::vector<double>& ir, double sampleRate)
{
    std::vector<double> magnitude (ir.size());
    std::transform (ir.begin(), ir.end(), magnitude.begin(), [] (double v) { return std::abs (v); });

    if (magnitude.empty() || *std::max_element (magnitude.begin(), magnitude.end()) <= 0.0)
        return {};

    const auto halfWidth = std::max<std::size_t> (1, static_cast<std::size_t> (std::lround (0.001 * sampleRate)));
    const auto onset = findOnset (squared (ir));
    const auto directEnd = std::min (magnitude.size(), onset + halfWidth + 1);
    const auto direct = static_cast<std::size_t> (std::max_element (magnitude.begin() + static_cast<std::ptrdiff_t> (onset),
                                                                    magnitude.begin() + static_cast<std::ptrdiff_t> (directEnd))
                                                  - magnitude.begin());

    std::vector<std::size_t> peaks;
    const auto windowEnd = std::min (magnitude.size(), direct + static_cast<std::size_t> (std::lround (0.100 * sampleRate)) + 1);

    for (auto i = direct + halfWidth + 1; i < windowEnd; ++i)
        if (isLocalPeak (magnitude, i, halfWidth))
            peaks.push_back (i);

    std::stable_sort (peaks.begin(), peaks.end(), [&] (auto a, auto b) { return magnitude[a] > magnitude[b]; });

    const double strongest = std::max (magnitude[direct], peaks.empty() ? 0.0 : magnitude[peaks.front()]);
    std::vector<std::size_t> chosen { direct };

    for (std::size_t i = 0; i < peaks.size() && chosen.size() < 4; ++i)
        if (i == 0 || magnitude[peaks[i]] >= 0.1 * strongest)
            chosen.push_back (peaks[i]);

    std::sort (chosen.begin(), chosen.end());
    std::vector<std::pair<double, double>> taps;

    for (auto index : chosen)
        taps.emplace_back (static_cast<double> (index) / sampleRate, magnitude[index] / strongest);

    return taps;
}

double midBandMean (const std::vector<BandAnalysis>& bands, double BandAnalysis::*value)
{
    const auto find = [&] (const char* label) {
        return std::find_if (bands.begin(), bands.end(), [label] (const BandAnalysis& b) { return b.band == label; });
    };
    const auto low = find ("500");
    const auto high = find ("1k");

    if (low == bands.end() || high == bands.end())
        return 0.0;

    return 0.5 * ((*low).*value + (*high).*value);
}

RoomAnalysis analyseRoom (const std::vector<double>& ir, double sampleRate, const std::string& source,
                          const std::function<void (double)>& progress)
{
    RoomAnalysis analysis;
    const auto bands = octaveBands();
    // The bands take most of the time; the taps and the tone curve share the last step.
    const auto steps = static_cast<double> (bands.size() + 1);
    const auto report = [&] (std::size_t done) {
        if (progress)
            progress (static_cast<double> (done) / steps);
    };

    for (const auto& [label, centre] : bands)
    {
        auto band = analyseBand (octaveBandFilter (ir, sampleRate, centre), sampleRate);
        band.band = label;
        band.centreHz = centre;
        band.source = source;
        analysis.bands.push_back (band);
        report (analysis.bands.size());
    }

    analysis.rt60Mid = midBandMean (analysis.bands, &BandAnalysis::t30);
    analysis.inrMidDb = midBandMean (analysis.bands, &BandAnalysis::inrDb);
    analysis.taps = findTaps (ir, sampleRate);
    analysis.tone = toneCurve (ir, sampleRate, 6.0);
    report (bands.size() + 1);
    return analysis;
}

} // namespace ekkora
