/*
 * Turns the loaded room's recorded response into the impulse responses the three convolution
 * engines play, and into the facts the editor draws. Reverb uses the whole response, resized by
 * size and steepened by decay. Room uses a window of up to 120 ms at the peak, plus the tap
 * positions. The EQ turns the room's tone curve into a linear- or minimum-phase filter at the
 * session rate. Each build holds materialLock and posts a new PendingIR to its engine's mailbox
 * for drainMailboxes. It writes view facts under viewLock and announces them through viewVersion.
 */
#include "Decorrelate.h"
#include "PluginProcessor.h"
#include "TapDelay.h"
#include "dsp/Constants.h"
#include "dsp/Dsp.h"
#include "dsp/Peak.h"
#include "rooms/EkkoraData.h"

#include <algorithm>
#include <cmath>
#include <complex>

namespace
{
using ekkora::pi;

constexpr double lnThousand = 6.9078; // -60 dB in nepers: the decay that defines a reverberation time
constexpr int decayCurvePoints = 300;
// Levels below this are drawn at the floor, so a silent tail (energy floored at 1e-30, −300 dB)
// doesn't drag the curve down.
constexpr float decayCurveFloor = -90.0f;
// Limits each bin's correction to ±18 dB, whatever the curve and amount ask for.
constexpr double eqLimitDb = 18.0;

std::vector<double> channelAsDouble (const juce::AudioBuffer<float>& audio, int channel, int start, int length)
{
    const float* samples = audio.getReadPointer (channel, start);
    return std::vector<double> (samples, samples + length);
}

std::vector<double> secondChannel (const EkkoraData& room, int start, int length, const std::vector<double>& left)
{
    if (room.audio.getNumChannels() > 1)
        return channelAsDouble (room.audio, 1, start, length);

    // A mono room gets its second channel made from the first by decorrelate, so the stereo
    // engines always get two channels.
    return decorrelate (left, room.sampleRate);
}

// Steepens the decay after the peak so that what fell by 60 dB in `measured` seconds does so in
// `wanted` seconds; the build-up before the peak keeps its shape.
void shortenDecay (std::vector<double>& left, std::vector<double>& right, std::size_t peak, double measured,
                   double wanted, double rate)
{
    // The decay exp(−6.9078·t/measured) times exp(k·t) equals exp(−6.9078·t/wanted). Example:
    // measured 2 s and wanted 1 s give k ≈ −3.45 per second. One second after the peak the gain is
    // about 0.032 (−30 dB), so the old −30 dB point now sits at −60 dB.
    const double k = (1.0 / wanted - 1.0 / measured) * -lnThousand;

    for (std::size_t j = peak; j < left.size(); ++j)
    {
        const double gain = std::exp ((double) (j - peak) * k / rate);
        left[j] *= gain;
        right[j] *= gain;
    }
}

// Schroeder's backward-integrated energy from the peak on, in dB against the whole decay, at the
// display's 300 points (the room analysis integrates with its noise floor taken out instead).
std::vector<float> decayCurveForDisplay (const std::vector<double>& x, std::size_t peak)
{
    const std::size_t n = x.size();
    std::vector<double> energy (n + 1, 0.0);

    // energy[i] is the sum of squares from i to the end; energy[n] stays 0.
    for (std::size_t i = n; i-- > peak;)
        energy[i] = energy[i + 1] + x[i] * x[i];

    const double reference = std::max (energy[peak], 1e-30);
    std::vector<float> curve;
    curve.reserve (decayCurvePoints);

    for (std::size_t q = 0; q < (std::size_t) decayCurvePoints; ++q)
    {
        // Spreads the points evenly from the peak to the last sample. With n = 48000 and peak =
        // 1000, point 150 reads index 1000 + 46999·150/299 = 24578 (integer division).
        const std::size_t index = peak + (n - 1 - peak) * q / (decayCurvePoints - 1);
        const double db = 10.0 * std::log10 (std::max (energy[index], 1e-30) / reference);
        curve.push_back (std::max ((float) db, decayCurveFloor));
    }

    return curve;
}

// Level of the curve at f, interpolated in log frequency between the points around it.
double curveLevel (const std::vector<std::pair<double, double>>& curve, double f)
{
    if (curve.empty())
        return 0.0;

    // Frequencies beyond either end hold that end's level instead of extrapolating.
    if (f <= curve.front().first)
        return curve.front().second;

    if (f >= curve.back().first)
        return curve.back().second;

    for (std::size_t k = 1; k < curve.size(); ++k)
    {
        if (curve[k].first > f)
        {
            const auto& [f0, l0] = curve[k - 1];
            const auto& [f1, l1] = curve[k];
            // Example: points (100 Hz, 0 dB) and (1000 Hz, 6 dB) give 3 dB at 316 Hz, halfway in
            // log frequency.
            const double level = l0 + (l1 - l0) * std::log (f / f0) / std::log (f1 / f0);
            // A curve with a point at or below 0 Hz has no log position; hold the lower point instead.
            return std::isfinite (level) ? level : l0;
        }
    }

    return curve.back().second;
}

// Linear magnitudes for bins 0 … n/2 of an n-point filter at the given rate.
std::vector<double> eqMagnitudes (const std::vector<std::pair<double, double>>& curve, double amount, double rate,
                                  std::size_t n)
{
    const std::size_t half = n / 2;
    std::vector<double> magnitudes (half + 1);

    for (std::size_t i = 0; i <= half; ++i)
    {
        // Bin i sits at i·rate/n, held to 20 Hz … 20 kHz. So DC takes the 20 Hz level and bins
        // above 20 kHz take the 20 kHz level.
        const double f = std::clamp ((double) i * rate / (double) n, 20.0, 20000.0);
        double db = curveLevel (curve, f) * amount;
        // A non-finite level becomes 0 dB, a flat bin. Example: −10 dB at amount 0.5 gives −5 dB,
        // a magnitude of about 0.562.
        db = std::isfinite (db) ? std::clamp (db, -eqLimitDb, eqLimitDb) : 0.0;
        magnitudes[i] = std::pow (10.0, db / 20.0);
    }

    return magnitudes;
}

// Zero-phase response turned causal by a delay of n/2 samples, then Hann-windowed.
std::vector<double> linearPhaseFilter (const std::vector<double>& magnitudes, std::size_t n)
{
    const std::size_t half = n / 2;
    std::vector<std::complex<double>> spectrum (n);

    for (std::size_t i = 0; i <= half; ++i)
        spectrum[i] = magnitudes[i];

    // Mirrors bins 1 … half−1 into the negative frequencies, with DC and Nyquist once. The
    // spectrum is then real and even, so its transform is a real response symmetric about sample
    // 0.
    for (std::size_t i = 1; i < half; ++i)
        spectrum[n - i] = magnitudes[i];

    ekkora::fft (spectrum, true);

    std::vector<double> h (n);

    for (std::size_t i = 0; i < n; ++i)
    {
        const double hann = 0.5 * (1.0 - std::cos (2.0 * pi * (double) i / (double) (n - 1)));
        // Rotating by half moves sample 0 to index half, the n/2 delay reported as eqLatency. The
        // Hann window then tapers both ends to zero.
        h[i] = hann * spectrum[(half + i) % n].real();
    }

    return h;
}

// Half of the minimum-phase response, its last sixteenth faded so the cut makes no click.
std::vector<double> minimumPhaseFilter (const std::vector<double>& magnitudes, std::size_t n)
{
    auto h = ekkora::minimumPhase (magnitudes, n);
    h.resize (n / 2);

    const std::size_t fade = n / 16;

    // For n = 32768 this keeps 16384 taps and fades the last 2048. The final sample gets gain 0
    // and the fade approaches 1 where it meets the untouched part.
    for (std::size_t j = 0; j < fade; ++j)
        h[n / 2 - 1 - j] *= 0.5 * (1.0 - std::cos (pi * (double) j / (double) fade));

    return h;
}
} // namespace

void EkkoraProcessor::rebuildReverb()
{
    const juce::ScopedLock lock (materialLock);

    if (room == nullptr)
        return;

    const double rate = room->sampleRate;
    auto left = channelAsDouble (room->audio, 0, 0, room->audio.getNumSamples());
    auto right = secondChannel (*room, 0, room->audio.getNumSamples(), left);

    const double size = sizeParam->load() / 100.0;

    // Uses the source-over-target ratio that toSessionRate uses, so size 50 % gives factor 2 and a
    // response half as long. Within 0.1 % of 100 % the response is used as it is.
    if (std::abs (size - 1.0) > 0.001)
    {
        left = ekkora::resample (left, 1.0 / size);
        right = ekkora::resample (right, 1.0 / size);
    }

    const std::size_t peak = ekkora::peakIndex (left.data(), left.size());
    const std::size_t length = left.size();
    // Resizing scales the reverberation time by the same factor, so a 2.0 s room at size 50 %
    // measures 1.0 s. An rt60Mid of 0.05 s or less is taken as 1 s.
    const double measured = size * (room->rt60Mid > 0.05 ? room->rt60Mid : 1.0);
    const double decay = decayParam->load() / 100.0;

    // Decay only ever shortens: at 99.9 % or more the response is left whole. The peak check also
    // skips an empty response.
    if (decay < 0.999 && peak < length)
        shortenDecay (left, right, peak, measured, decay * measured, rate);

    auto curve = length > 0 ? decayCurveForDisplay (left, peak) : std::vector<float> (decayCurvePoints, 0.0f);

    {
        const juce::ScopedLock viewGuard (viewLock);
        view.decayCurve = std::move (curve);
        // Seconds from the peak to the end, counted at the room's rate after resizing. rt60 shows
        // the time the decay now aims for.
        view.irSeconds = (double) (length - std::min (peak, length)) / rate;
        view.rt60 = decay * measured;
    }

    auto* pending = new PendingIR();
    toSessionRate (left, right, rate, *pending);
    // drainMailboxes later hands this response to reverbConv on the audio thread.
    reverbMailbox.post (pending);

    // Records the parameter values this build used.
    builtSize = sizeParam->load();
    builtDecay = decayParam->load();
    ++viewVersion;
}

void EkkoraProcessor::rebuildRoom()
{
    const juce::ScopedLock lock (materialLock);

    if (room == nullptr)
        return;

    const double rate = room->sampleRate;
    const int frames = room->audio.getNumSamples();
    const auto channel0 = channelAsDouble (room->audio, 0, 0, frames);
    const int peak = (int) ekkora::peakIndex (channel0.data(), channel0.size());

    // The window starts 1 ms before the channel-0 peak and lasts at most 120 ms. At 48 kHz a peak
    // at sample 500 gives start 452 and length 5760, less if the file ends sooner.
    const int start = std::max (0, peak - (int) (0.001 * rate));
    const int length = std::min ((int) (0.12 * rate), frames - start);

    auto left = channelAsDouble (room->audio, 0, start, length);
    auto right = secondChannel (*room, start, length, left);

    const int fade = (int) (0.02 * rate);

    // A 20 ms raised-cosine fade (960 samples at 48 kHz) brings the window's last sample to 0.
    for (int j = 0; j < std::min (fade, length); ++j)
    {
        const double gain = 0.5 * (1.0 - std::cos (pi * j / fade));
        left[(size_t) (length - 1 - j)] *= gain;
        right[(size_t) (length - 1 - j)] *= gain;
    }

    auto* pending = new PendingIR();
    toSessionRate (left, right, rate, *pending);
    roomMailbox.post (pending);

    const auto positions = stretchedTapPositions (room->taps);
    const int count = (int) std::min<std::size_t> (positions.size(), TapSet::maxTaps);
    // The audio thread's snapshotTaps only tries tapLock. While this loop holds it, blocks play
    // one tap at the delay time. At most 8 taps are kept, the size of tapPos and tapGain.
    const juce::SpinLock::ScopedLockType tapGuard (tapLock);

    for (int i = 0; i < count; ++i)
    {
        tapPos[i] = (float) positions[(size_t) i].position;
        tapGain[i] = (float) positions[(size_t) i].gain;
    }

    tapCount = count;
}

void EkkoraProcessor::rebuildEq()
{
    const juce::ScopedLock lock (materialLock);

    // Needs a prepared session, because the filter length and the bin frequencies depend on
    // sessionRate.
    if (room == nullptr || ! prepared)
        return;

    const int smoothing = juce::roundToInt (eqSmoothParam->load());
    auto curve = room->tone;

    // Recomputes the curve from channel 0 when the smoothing setting is 1 or the room has no
    // stored curve. The last argument is 3.0 for setting 1 and 6.0 otherwise.
    if (curve.empty() || smoothing == 1)
        curve = ekkora::toneCurve (channelAsDouble (room->audio, 0, 0, room->audio.getNumSamples()),
                                   room->sampleRate, smoothing == 1 ? 3.0 : 6.0);

    const double amount = eqAmountParam->load() / 100.0;
    const bool linear = eqLinearParam->load() > 0.5f;
    const bool highRate = sessionRate > 50000.0;
    // Sizes double above 50 kHz, so the filter keeps its length in time. Linear phase uses 8192 or
    // 16384 points; minimum phase uses 32768 or 65536 and keeps half.
    const std::size_t n = linear ? (highRate ? 16384 : 8192) : (highRate ? 65536 : 32768);

    const auto magnitudes = eqMagnitudes (curve, amount, sessionRate, n);
    const auto h = linear ? linearPhaseFilter (magnitudes, n) : minimumPhaseFilter (magnitudes, n);
    // Linear phase delays by half its length: 4096 samples, about 85 ms, at 48 kHz. Minimum phase
    // adds none. The value is reported after the lock is released.
    eqLatency = linear ? (int) n / 2 : 0;

    auto* pending = new PendingIR();
    // One channel, already at the session rate, so toSessionRate is not needed.
    pending->buffer.setSize (1, (int) h.size());
    std::transform (h.begin(), h.end(), pending->buffer.getWritePointer (0), [] (double v) { return (float) v; });
    pending->sampleRate = sessionRate;
    eqMailbox.post (pending);

    builtEqAmount = eqAmountParam->load();
    builtEqLinear = linear ? 1 : 0;
    builtEqSmooth = smoothing;
    builtEqRate = sessionRate;

    {
        const juce::ScopedLock viewGuard (viewLock);
        view.tone = std::move (curve);
    }

    ++viewVersion;
}

void EkkoraProcessor::toSessionRate (std::vector<double>& left, std::vector<double>& right, double rate,
                                     PendingIR& pending) const
{
    // Rates within 0.5 Hz count as equal. A 44.1 kHz room in a 48 kHz session is resampled by
    // 0.91875.
    if (std::abs (rate - sessionRate) > 0.5)
    {
        left = ekkora::resample (left, rate / sessionRate);
        right = ekkora::resample (right, rate / sessionRate);
        rate = sessionRate;
    }

    // The shorter channel sets the length, so both rows are filled only from existing samples.
    const int length = (int) std::min (left.size(), right.size());
    pending.buffer.setSize (2, length);

    for (int i = 0; i < length; ++i)
    {
        pending.buffer.setSample (0, i, (float) left[(size_t) i]);
        pending.buffer.setSample (1, i, (float) right[(size_t) i]);
    }

    pending.sampleRate = rate;
}
