#pragma once

#include "engine/IRMailbox.h"
#include "processor/ParameterIds.h"
#include "engine/RoomConvolution.h"
#include "engine/ShelfFilter.h"
#include "link/LinkService.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_dsp/juce_dsp.h>

#include <atomic>
#include <memory>
#include <utility>
#include <vector>

struct EkkoraData;

// The audio effect: fifteen parameters, the current room, three convolution engines fed through
// lock-free mailboxes, the pre-delay and tap-delay lines, and the room facts the editor shows.
//
// Threads. In the application everything but processBlock runs on the message thread. In a plug-in
// the host calls state, preparation and release on threads of its own while the framework runs this
// processor's timer on its own message thread, so every entry point that touches the room material
// (the room, the builds, the engines' preparation, the mailboxes' posting side) holds materialLock:
// host calls and the editor's loads wait for it, the timer only tries it and skips a tick when it is
// busy. The audio thread never takes it. Nothing calls into the host while holding it (parameter
// notifications and latency reports come after it is released), so a host that waits for one of its
// own threads inside such a call cannot deadlock against us.
class EkkoraProcessor : public juce::AudioProcessor,
                        public juce::Timer
{
public:
    // Room facts published for the editor; written under viewLock, announced by viewVersion.
    struct View
    {
        bool hasRoom = false;
        juce::String name, creator, type, grade;
        double rt60 = 0.0;
        double irSeconds = 0.0;
        std::vector<float> decayCurve;
        std::vector<std::pair<double, double>> taps;
        std::vector<std::pair<double, double>> tone;
    };

    EkkoraProcessor();
    ~EkkoraProcessor() override;

    const juce::String getName() const override;
    void prepareToPlay (double sampleRate, int maximumBlockSize) override;
    void releaseResources() override;
    // Audio thread.
    void processBlock (juce::AudioBuffer<float>&, juce::MidiBuffer&) override;
    using juce::AudioProcessor::processBlock;
    // Any thread.
    double getTailLengthSeconds() const override;
    bool acceptsMidi() const override;
    bool producesMidi() const override;
    bool isMidiEffect() const override;
    juce::AudioProcessorEditor* createEditor() override;
    bool hasEditor() const override;
    int getNumPrograms() override;
    int getCurrentProgram() override;
    void setCurrentProgram (int) override;
    const juce::String getProgramName (int) override;
    void changeProgramName (int, const juce::String&) override;
    void getStateInformation (juce::MemoryBlock& destData) override;
    void setStateInformation (const void* data, int sizeInBytes) override;
    bool isBusesLayoutSupported (const BusesLayout&) const override;
    void timerCallback() override;

    // Audio thread, or prepareToPlay while no block is processed: hands waiting responses to the engines.
    void drainMailboxes();

    // Any thread but the audio thread (each takes materialLock).
    bool loadFile (const juce::File& file, juce::String& error);
    bool loadBytes (const juce::MemoryBlock& bytes, juce::String& error, bool applyRoomMode);

    // Any thread but the audio thread (each takes materialLock).
    void rebuildReverb();
    void rebuildRoom();
    void rebuildEq();
    void toSessionRate (std::vector<double>& left, std::vector<double>& right, double rate, PendingIR& pending) const;

    // Any thread: the path of the room loaded last, as the library list compares it.
    juce::String currentRoomFile() const;

    // Any thread but the audio thread, never under materialLock: selects a mode and tells the host.
    void setModeNotifyingHost (Mode mode);

    static juce::AudioProcessorValueTreeState::ParameterLayout createLayout();
    static double divisionBeats (int index);
    static const juce::StringArray divisionNames;

    juce::AudioProcessorValueTreeState apvts;
    juce::CriticalSection materialLock;
    juce::String roomFile; // written under materialLock and viewLock
    std::atomic<int> viewVersion { 0 };
    std::atomic<double> hostBpm { 120.0 };
    std::shared_ptr<EkkoraData> room;
    juce::CriticalSection viewLock;
    View view;

    // Written by prepareToPlay under materialLock; the audio thread reads them only between preparations.
    double sessionRate = 48000.0;
    int maxBlockSize = 512;
    std::atomic<bool> prepared { false };

    RoomConvolution reverbConv, roomConv, eqConv;
    IRMailbox reverbMailbox, roomMailbox, eqMailbox;
    std::atomic<bool> reverbReady { false }, roomReady { false }, eqReady { false };
    std::atomic<bool> roomLoaded { false };

    juce::dsp::DelayLine<float, juce::dsp::DelayLineInterpolationTypes::Linear> predelayLine { 48000 };
    juce::AudioBuffer<float> dryBuffer, roomBuffer;
    juce::AudioBuffer<float> delayBuffer;
    int delayWrite = 0;
    float feedbackState[2] = { 0.0f, 0.0f };

    juce::SpinLock tapLock;
    float tapPos[8] = {};
    float tapGain[8] = {};
    int tapCount = 0;

    ShelfFilter lowShelf, highShelf;
    float lastTone = 1.0e9f;
    juce::SmoothedValue<float, juce::ValueSmoothingTypes::Linear> mixSmooth, widthSmooth;
    // Set by prepareToPlay; the first block after it starts mix and width on their values without a
    // glide, so that a state restored between preparation and playback (as LV2 hosts do) is heard at once.
    std::atomic<bool> smoothersStartFresh { true };

    float builtSize = -1.0f, builtDecay = -1.0f;
    float builtEqAmount = -1.0e9f;
    int builtEqLinear = -1, builtEqSmooth = -1;
    double builtEqRate = 0.0;
    std::atomic<int> eqLatency { 0 }; // written under materialLock, reported outside it

    std::atomic<float>* modeParam = nullptr;
    std::atomic<float>* mixParam = nullptr;
    std::atomic<float>* predelayParam = nullptr;
    std::atomic<float>* sizeParam = nullptr;
    std::atomic<float>* decayParam = nullptr;
    std::atomic<float>* toneParam = nullptr;
    std::atomic<float>* widthParam = nullptr;
    std::atomic<float>* divisionParam = nullptr;
    std::atomic<float>* syncParam = nullptr;
    std::atomic<float>* timeMsParam = nullptr;
    std::atomic<float>* feedbackParam = nullptr;
    std::atomic<float>* roomParam = nullptr;
    std::atomic<float>* eqAmountParam = nullptr;
    std::atomic<float>* eqLinearParam = nullptr;
    std::atomic<float>* eqSmoothParam = nullptr;

    // Keeps the phone link's service (and its thread) alive while any processor exists, window or not.
    juce::SharedResourcePointer<LinkService> link;

private:
    void fetchParameterPointers();
    void connectMailboxes();
    void prepareRoomLibrary();
    void prepareMaterial (double sampleRate, int maximumBlockSize);
    void applyLatency();
    void reportLatency();
    void rebuildChangedMaterial();
    void emptyAllTrash();
    bool makeRoomCurrent (const juce::MemoryBlock& bytes, juce::String& error);
    bool restoreRoom (const juce::ValueTree& state);
    void waitForTimerCallbackToEnd();
    void readHostTempo() noexcept;

    // The latency is reported on the message thread only: host threads and the timer would otherwise
    // write it, and the wrapper's notifications behind it, at the same time.
    struct LatencyReport : juce::AsyncUpdater
    {
        explicit LatencyReport (EkkoraProcessor& p) : processor (p) {}
        void handleAsyncUpdate() override { processor.reportLatency(); }
        EkkoraProcessor& processor;
    };

    LatencyReport latencyReport { *this };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (EkkoraProcessor)
};
