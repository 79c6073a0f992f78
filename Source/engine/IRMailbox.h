#pragma once

#include "PreparedResponse.h"
#include "TrashPlaces.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <atomic>
#include <functional>
#include <memory>

// A finished impulse response on its way from the message thread to a convolution engine: the
// audio as built and, once posted to a processor's mailbox, the same made ready for its engine.
struct PendingIR
{
    juce::AudioBuffer<float> buffer;
    double sampleRate = 48000.0;
    std::unique_ptr<PreparedResponse> prepared;
};

// Single-slot hand-off of PendingIR records to the audio thread, with no lock on either side.
// The builder posts, the audio thread takes and parks the emptied record in `trash`, and the
// message thread frees what is parked on its timer. Only the newest post per engine survives.
class IRMailbox
{
public:
    IRMailbox() = default;
    ~IRMailbox();

    // Message thread. Readies the record with `prepare`, when set, then publishes it; a record
    // still waiting is displaced and freed.
    void post (PendingIR* record);

    // Audio thread (or prepareToPlay while no block runs). Takes the waiting record, if any.
    PendingIR* take() noexcept;

    // Audio thread. Parks a spent record for the message thread to free; when all four places are
    // taken the record is freed right here, the one allocation-side call the audio thread may make.
    void retire (PendingIR* record) noexcept;

    // Message thread, every timer tick.
    void emptyTrash();

    // Message thread: turns a record's audio into what its engine plays, before anyone else sees it.
    std::function<void (PendingIR&)> prepare;

    std::atomic<PendingIR*> slot { nullptr };
    TrashPlaces<PendingIR> trash;

    JUCE_DECLARE_NON_COPYABLE (IRMailbox)
};
