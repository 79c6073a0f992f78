#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <atomic>

// A finished impulse response on its way from the message thread to a convolution engine.
struct PendingIR
{
    juce::AudioBuffer<float> buffer;
    double sampleRate = 48000.0;
};

// Single-slot hand-off of PendingIR records to the audio thread, with no lock on either side.
// The builder posts, the audio thread takes and parks the emptied record in `trash`, and the
// message thread frees what is parked on its timer. Only the newest post per engine survives.
class IRMailbox
{
public:
    IRMailbox() = default;
    ~IRMailbox();

    // Message thread. Publishes a complete record; a record still waiting is displaced and freed.
    void post (PendingIR* record);

    // Audio thread (or prepareToPlay while no block runs). Takes the waiting record, if any.
    PendingIR* take() noexcept;

    // Audio thread. Parks a spent record for the message thread to free; when all four places are
    // taken the record is freed right here, the one allocation-side call the audio thread may make.
    void retire (PendingIR* record) noexcept;

    // Message thread, every timer tick.
    void emptyTrash();

    std::atomic<PendingIR*> slot { nullptr };
    std::atomic<PendingIR*> trash[4] { { nullptr }, { nullptr }, { nullptr }, { nullptr } };

    JUCE_DECLARE_NON_COPYABLE (IRMailbox)
};
