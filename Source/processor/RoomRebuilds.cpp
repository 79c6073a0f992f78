/*
 * Turns the current room into what the audio thread plays. The reverb response, the early response
 * and the EQ filter each go into a new PendingIR posted to its own mailbox, and the early taps are
 * copied under the spin lock. Each rebuild holds materialLock throughout and returns at once when
 * there is no room. The built* fields keep the parameter values a build used. The reverb and EQ
 * rebuilds also refresh the window's facts and raise viewVersion.
 */
#include "PluginProcessor.h"
#include "build/EarlyResponse.h"
#include "build/EqFilter.h"
#include "build/ReverbResponse.h"
#include "dsp/Resample.h"
#include "engine/TapDelay.h"
#include "rooms/EkkoraData.h"

#include <algorithm>
#include <cmath>

// The builds themselves are pure functions (build/); here they meet the processor: its parameters,
// its room facts for the window, its mailboxes and its taps.

void EkkoraProcessor::rebuildReverb()
{
    const juce::ScopedLock lock (materialLock);

    if (room == nullptr)
        return;

    // Size and decay are percents; the build takes fractions, so 100 becomes 1.0.
    auto reverb = buildReverbResponse (*room, sizeParam->load() / 100.0, decayParam->load() / 100.0);

    {
        const juce::ScopedLock viewGuard (viewLock);
        view.decayCurve = std::move (reverb.decayCurve);
        view.irSeconds = reverb.irSeconds;
        view.rt60 = reverb.rt60;
    }

    auto* pending = new PendingIR();
    toSessionRate (reverb.left, reverb.right, room->sampleRate, *pending);
    reverbMailbox.post (pending);

    builtSize = sizeParam->load();
    builtDecay = decayParam->load();
    ++viewVersion;
}

void EkkoraProcessor::rebuildRoom()
{
    const juce::ScopedLock lock (materialLock);

    if (room == nullptr)
        return;

    std::vector<double> left, right;
    buildEarlyResponse (*room, left, right);

    auto* pending = new PendingIR();
    toSessionRate (left, right, room->sampleRate, *pending);
    roomMailbox.post (pending);

    const auto positions = stretchedTapPositions (room->taps);
    // Taps past TapSet::maxTaps are dropped. The count is published after the positions, both
    // under tapLock.
    const int count = (int) std::min<std::size_t> (positions.size(), TapSet::maxTaps);
    const juce::SpinLock::ScopedLockType tapGuard (tapLock);

    for (int i = 0; i < count; ++i)
    {
        tapPos[i] = (float) positions[(size_t) i].position;
        tapGain[i] = (float) positions[(size_t) i].gain;
    }

    tapCount = count;
}

// Until a device prepares the processor the filter is built for the session rate it holds (48 kHz),
// so that the window shows the room's tone curve at once; preparing rebuilds it at the device's rate.
void EkkoraProcessor::rebuildEq()
{
    const juce::ScopedLock lock (materialLock);

    if (room == nullptr)
        return;

    // Smoothing is the choice index (0 for 1/6 OCT, 1 for 1/3 OCT). Linear phase is on when the
    // switch's value is above 0.5.
    const int smoothing = juce::roundToInt (eqSmoothParam->load());
    const bool linear = eqLinearParam->load() > 0.5f;
    auto curve = eqToneCurve (*room, smoothing);
    const auto filter = designEqFilter (curve, eqAmountParam->load() / 100.0, linear, sessionRate);
    eqLatency = filter.latency;

    auto* pending = new PendingIR();
    pending->buffer.setSize (1, (int) filter.taps.size());
    std::transform (filter.taps.begin(), filter.taps.end(), pending->buffer.getWritePointer (0),
                    [] (double v) { return (float) v; });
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
    // Rates within half a hertz count as equal and skip resampling. Otherwise a 44.1 kHz response
    // in a 48 kHz session is resampled by the ratio 44100/48000, about 0.919.
    if (std::abs (rate - sessionRate) > 0.5)
    {
        left = ekkora::resample (left, rate / sessionRate);
        right = ekkora::resample (right, rate / sessionRate);
        rate = sessionRate;
    }

    // Both channels are cut to the shorter length, so both rows of the buffer are filled.
    const int length = (int) std::min (left.size(), right.size());
    pending.buffer.setSize (2, length);

    for (int i = 0; i < length; ++i)
    {
        pending.buffer.setSample (0, i, (float) left[(size_t) i]);
        pending.buffer.setSample (1, i, (float) right[(size_t) i]);
    }

    pending.sampleRate = rate;
}
