#include "PluginProcessor.h"
#include "processor/ParameterIds.h"
#include "PluginEditor.h"
#include "rooms/MetadataLimits.h"
#include "rooms/StarterRooms.h"
#include "rooms/SupportFolder.h"

EkkoraProcessor::EkkoraProcessor()
    : juce::AudioProcessor (BusesProperties()
                                .withInput ("Input", juce::AudioChannelSet::stereo(), true)
                                .withOutput ("Output", juce::AudioChannelSet::stereo(), true)),
      apvts (*this, nullptr, "PARAMS", createLayout())
{
    fetchParameterPointers();
    connectMailboxes();
    prepareRoomLibrary();
    startTimer (66);
}

EkkoraProcessor::~EkkoraProcessor()
{
    waitForTimerCallbackToEnd();
}

// A host may destroy the processor on a thread of its own while the framework's message thread is
// inside timerCallback, and stopTimer does not wait for a callback that has already started. A call
// queued behind it on the message thread runs only once that callback has returned; a callback that
// got as far as the lock is waited for by taking the lock.
void EkkoraProcessor::waitForTimerCallbackToEnd()
{
    stopTimer();
    latencyReport.cancelPendingUpdate();

    auto* messageManager = juce::MessageManager::getInstanceWithoutCreating();

    if (messageManager != nullptr && ! messageManager->isThisTheMessageThread()
        && ! messageManager->currentThreadHasLockedMessageManager())
    {
        auto reached = std::make_shared<juce::WaitableEvent>();

        // Bounded, in case the host keeps its message thread waiting for this one.
        if (juce::MessageManager::callAsync ([reached] { reached->signal(); }))
            reached->wait (1000);
    }

    const juce::ScopedLock lock (materialLock);
}

void EkkoraProcessor::fetchParameterPointers()
{
    std::atomic<float>** pointers[] = { &modeParam,     &mixParam,      &predelayParam, &sizeParam,
                                        &decayParam,    &toneParam,     &widthParam,    &divisionParam,
                                        &syncParam,     &timeMsParam,   &feedbackParam, &roomParam,
                                        &eqAmountParam, &eqLinearParam, &eqSmoothParam };
    static_assert (std::size (pointers) == std::size (ParameterIds::all));

    for (size_t i = 0; i < std::size (pointers); ++i)
        *pointers[i] = apvts.getRawParameterValue (ParameterIds::all[i]);
}

// Each engine takes its responses in a fixed way; a posted record is made ready for it at the
// session's rate and block size on the posting thread, so the audio thread only swaps pointers.
void EkkoraProcessor::connectMailboxes()
{
    const std::pair<IRMailbox*, ResponseSettings> engines[] = {
        { &reverbMailbox, { true, true, true } },
        { &roomMailbox, { true, false, true } },
        { &eqMailbox, { false, false, false } },
    };

    for (const auto& [mailbox, settings] : engines)
        mailbox->prepare = [this, settings = settings] (PendingIR& record)
        {
            record.prepared = std::make_unique<PreparedResponse> (record.buffer, record.sampleRate, settings,
                                                                  sessionRate, maxBlockSize);
        };
}

void EkkoraProcessor::prepareRoomLibrary()
{
    // A library that cannot be created simply stays empty; the processor works without it.
    const auto library = ekkoraLibraryFolder();
    library.createDirectory();
    installStarterRooms (library);
}

const juce::String EkkoraProcessor::getName() const { return "Ekkora"; }
void EkkoraProcessor::releaseResources() {}
bool EkkoraProcessor::acceptsMidi() const { return false; }
bool EkkoraProcessor::producesMidi() const { return false; }
bool EkkoraProcessor::isMidiEffect() const { return false; }
juce::AudioProcessorEditor* EkkoraProcessor::createEditor() { return new EkkoraEditor (*this); }
bool EkkoraProcessor::hasEditor() const { return true; }
int EkkoraProcessor::getNumPrograms() { return 1; }
int EkkoraProcessor::getCurrentProgram() { return 0; }
void EkkoraProcessor::setCurrentProgram (int) {}
const juce::String EkkoraProcessor::getProgramName (int) { return {}; }
void EkkoraProcessor::changeProgramName (int, const juce::String&) {}

double EkkoraProcessor::getTailLengthSeconds() const
{
    const juce::ScopedLock lock (viewLock);
    return 1.5 * view.irSeconds + 0.25 + 4.0;
}

bool EkkoraProcessor::isBusesLayoutSupported (const BusesLayout& layouts) const
{
    const auto out = layouts.getMainOutputChannelSet();
    const auto in = layouts.getMainInputChannelSet();

    if (out != juce::AudioChannelSet::mono() && out != juce::AudioChannelSet::stereo())
        return false;

    return in == out || (in == juce::AudioChannelSet::mono() && out == juce::AudioChannelSet::stereo());
}

void EkkoraProcessor::prepareToPlay (double sampleRate, int maximumBlockSize)
{
    {
        const juce::ScopedLock lock (materialLock);
        prepareMaterial (sampleRate, maximumBlockSize);
    }

    applyLatency();
}

void EkkoraProcessor::prepareMaterial (double sampleRate, int maximumBlockSize)
{
    sessionRate = sampleRate;
    maxBlockSize = maximumBlockSize < 2 ? 1 : maximumBlockSize;
    const juce::dsp::ProcessSpec spec { sampleRate, (juce::uint32) maxBlockSize, 2 };

    predelayLine.setMaximumDelayInSamples ((int) (sampleRate * 0.3) + 2);
    predelayLine.prepare (spec);

    dryBuffer.setSize (2, maxBlockSize, false, false, true);
    roomBuffer.setSize (2, maxBlockSize, false, false, true);
    delayBuffer.setSize (2, (int) (sampleRate * roomlimits::delayMemorySeconds), false, false, true);
    delayBuffer.clear();

    delayWrite = 0;
    feedbackState[0] = feedbackState[1] = 0.0f;
    lowShelf.resetState();
    highShelf.resetState();
    lastTone = 1.0e9f;

    mixSmooth.reset (sampleRate, 0.05);
    widthSmooth.reset (sampleRate, 0.05);
    mixSmooth.setCurrentAndTargetValue (mixParam->load() / 100.0f);
    widthSmooth.setCurrentAndTargetValue (widthParam->load() / 100.0f);
    smoothersStartFresh = true;

    prepared = true;

    // The engines take the responses rebuilt for the new rate and block size before they are prepared,
    // and preparing settles them on the newest without a fade, so the first block already plays the
    // room at the new rate.
    if (roomLoaded)
    {
        rebuildReverb();
        rebuildRoom();
        rebuildEq();
        drainMailboxes();
    }

    reverbConv.prepare (spec);
    roomConv.prepare (spec);
    eqConv.prepare (spec);
}

// Calls into the host, so never under materialLock. On the message thread (or with it held) the host
// hears at once; from any other thread the report follows on the message thread.
void EkkoraProcessor::applyLatency()
{
    auto* messageManager = juce::MessageManager::getInstanceWithoutCreating();

    if (messageManager == nullptr || messageManager->isThisTheMessageThread()
        || messageManager->currentThreadHasLockedMessageManager())
        reportLatency();
    else
        latencyReport.triggerAsyncUpdate();
}

void EkkoraProcessor::reportLatency()
{
    const int latency = modeOfValue (modeParam->load()) == Mode::eq ? eqLatency.load() : 0;

    if (latency != getLatencySamples())
        setLatencySamples (latency);
}

void EkkoraProcessor::timerCallback()
{
    {
        // A host thread loading a state or preparing holds the lock for a few tens of milliseconds;
        // waiting for it here could hold up a host that waits for this thread, so the tick is skipped.
        const juce::ScopedTryLock lock (materialLock);

        if (! lock.isLocked())
            return;

        emptyAllTrash();

        if (! roomLoaded)
            return;

        rebuildChangedMaterial();
    }

    applyLatency();
}

void EkkoraProcessor::emptyAllTrash()
{
    reverbMailbox.emptyTrash();
    roomMailbox.emptyTrash();
    eqMailbox.emptyTrash();
    reverbConv.emptyTrash();
    roomConv.emptyTrash();
    eqConv.emptyTrash();
}

// The early response and the taps depend on no parameter, so only the reverb and the EQ filter
// can go stale between loads.
void EkkoraProcessor::rebuildChangedMaterial()
{
    if (sizeParam->load() != builtSize || decayParam->load() != builtDecay)
        rebuildReverb();

    const int linear = eqLinearParam->load() > 0.5f ? 1 : 0;

    if (eqAmountParam->load() != builtEqAmount || linear != builtEqLinear
        || juce::roundToInt (eqSmoothParam->load()) != builtEqSmooth || builtEqRate != sessionRate)
        rebuildEq();
}

void EkkoraProcessor::drainMailboxes()
{
    struct Route
    {
        IRMailbox& mailbox;
        RoomConvolution& engine;
        std::atomic<bool>& ready;
    };

    Route routes[] = {
        { reverbMailbox, reverbConv, reverbReady },
        { roomMailbox, roomConv, roomReady },
        { eqMailbox, eqConv, eqReady },
    };

    for (auto& route : routes)
    {
        auto* record = route.mailbox.take();

        if (record == nullptr)
            continue;

        // A record posted past the processor's own mailboxes was never made ready: there is nothing
        // the audio thread could play from it.
        if (record->prepared != nullptr)
        {
            record->prepared->keepSource (std::move (record->buffer));
            route.engine.install (std::move (record->prepared));
            route.ready = true;
        }

        route.mailbox.retire (record);
    }
}
