#pragma once

#include "PreparedResponse.h"
#include "TrashPlaces.h"

#include <juce_dsp/juce_dsp.h>

#include <memory>

// A zero-latency convolution engine for up to two channels that changes its response without a
// click: a new response first runs unheard on the live input until the input's start has passed its
// main peak (PreparedResponse::onsetDelay), then fades in over 50 ms while the old one fades out.
// A response arriving during a change waits for it to end (a newer arrival replaces the waiting one).
// Responses come ready-made (PreparedResponse), so nothing is built or freed on the audio thread:
// those the engine lets go are parked for the message thread to free, as the mailboxes do.
class RoomConvolution
{
public:
    // Ready for 48 kHz and blocks of up to 512 until prepared.
    RoomConvolution();
    ~RoomConvolution();

    // Message thread, while no block is processed. Sizes the fade for the host's rate and largest
    // block, settles any fade on the newest response and clears its past input.
    void prepare (const juce::dsp::ProcessSpec& spec);

    // Audio thread (or prepareToPlay while no block runs). Takes ownership of a response.
    void install (std::unique_ptr<PreparedResponse> response) noexcept;

    // Audio thread. Convolves the block in place; with no response yet it leaves the block alone.
    void process (const juce::dsp::ProcessContextReplacing<float>& context) noexcept;

    // Audio thread. Clears past input of the playing response.
    void reset() noexcept;

    // Message thread, every timer tick: frees the responses the audio thread let go.
    void emptyTrash();

    // Audio thread, or any thread while no block runs.
    int getCurrentIRSize() const noexcept { return current != nullptr ? current->size() : 0; }
    bool isFading() const noexcept { return previous != nullptr; }

private:
    void processSection (juce::dsp::AudioBlock<float> block) noexcept;
    void finishFade() noexcept;
    void discard (std::unique_ptr<PreparedResponse> response) noexcept;

    std::unique_ptr<PreparedResponse> current, previous, waiting;
    juce::AudioBuffer<float> fadeBuffer;
    int fadeLength = 2400;
    int fadeDone = 0; // samples into the fade; negative while the new response warms up
    TrashPlaces<PreparedResponse> trash;

    JUCE_DECLARE_NON_COPYABLE (RoomConvolution)
};
