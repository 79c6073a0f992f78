/*
 * Implements the click-free response swap with three slots: current, previous and waiting. install
 * decides which slot a new response takes. process cuts each block into sections no longer than
 * fadeBuffer, so the outgoing response can render into that scratch copy. processSection
 * crossfades while previous is set, and finishFade retires the old response and promotes any
 * waiting one. Retired responses pass through discard into trash, which emptyTrash frees on the
 * message thread.
 */
#include "RoomConvolution.h"

RoomConvolution::RoomConvolution()
{
    // Gives fadeLength and fadeBuffer usable sizes, so install and process work before the host
    // prepares.
    prepare ({ 48000.0, 512, 2 });
}

RoomConvolution::~RoomConvolution()
{
    emptyTrash();
}

void RoomConvolution::prepare (const juce::dsp::ProcessSpec& spec)
{
    // Sets the fade to 50 ms at the given rate, at least one sample: 48000 Hz gives 2400.
    fadeLength = juce::jmax (1, (int) std::floor (0.05 * spec.sampleRate));
    // Sized to the largest block so process can split any block into sections that fit; at least
    // one sample so the section step in process is never zero.
    fadeBuffer.setSize (2, (int) juce::jmax (1u, spec.maximumBlockSize), false, false, true);

    // The newest response becomes current at once; a fade in progress is dropped rather than
    // finished.
    if (waiting != nullptr)
        current = std::move (waiting);

    previous.reset();
    fadeDone = 0;
    emptyTrash();
    reset();
}

void RoomConvolution::install (std::unique_ptr<PreparedResponse> response) noexcept
{
    if (response == nullptr)
        return;

    if (current == nullptr)
    {
        current = std::move (response);
        return;
    }

    // A change is already fading, so the newcomer waits, replacing and discarding any earlier
    // waiting one.
    if (previous != nullptr)
    {
        discard (std::move (waiting));
        waiting = std::move (response);
        return;
    }

    previous = std::move (current);
    current = std::move (response);
    // Starts the fade negative, so the new response runs unheard for its onset delay before fading
    // in: an onset of 300 gives −300.
    fadeDone = -current->onsetDelay();
}

void RoomConvolution::reset() noexcept
{
    if (current != nullptr)
        current->reset();
}

void RoomConvolution::process (const juce::dsp::ProcessContextReplacing<float>& context) noexcept
{
    auto block = context.getOutputBlock();

    if (current == nullptr)
        return;

    const auto section = (size_t) fadeBuffer.getNumSamples();

    // Sections are at most fadeBuffer's length, so the copy of the block in processSection always
    // fits.
    for (size_t start = 0; start < block.getNumSamples(); start += section)
        processSection (block.getSubBlock (start, juce::jmin (section, block.getNumSamples() - start)));
}

void RoomConvolution::processSection (juce::dsp::AudioBlock<float> block) noexcept
{
    if (previous == nullptr)
    {
        current->process (block);
        return;
    }

    const int n = (int) block.getNumSamples();
    const int channels = (int) juce::jmin (block.getNumChannels(), (size_t) 2);
    // Scratch view over fadeBuffer for the outgoing response's output; only the first two channels
    // take part in the fade.
    juce::dsp::AudioBlock<float> old (fadeBuffer.getArrayOfWritePointers(), (size_t) channels, (size_t) n);
    old.copyFrom (block.getSubsetChannelBlock (0, (size_t) channels));
    previous->process (old);
    current->process (block);

    // The old response's gain stays at 1 while the new one warms up, then falls in a straight line to 0
    // over the fade; the new one's rises to 1.
    for (int i = 0; i < n; ++i)
    {
        // With fadeLength 2400 and fadeDone −100, sample 0 gives 1 + 99/2400, clamped to 1, so
        // only the old response is heard; where fadeDone + i + 1 is 1200 both gains are 0.5, and
        // from 2400 on only the new one sounds.
        const float fading = juce::jlimit (0.0f, 1.0f, 1.0f - (float) (fadeDone + i + 1) / (float) fadeLength);

        for (int c = 0; c < channels; ++c)
        {
            auto* out = block.getChannelPointer ((size_t) c);
            out[i] = out[i] * (1.0f - fading) + old.getChannelPointer ((size_t) c)[i] * fading;
        }
    }

    fadeDone += n;

    // The fade ends on the first section that reaches fadeLength; a waiting response then starts
    // its own fade at once.
    if (fadeDone >= fadeLength)
        finishFade();
}

void RoomConvolution::finishFade() noexcept
{
    discard (std::move (previous));
    fadeDone = 0;

    if (waiting != nullptr)
    {
        previous = std::move (current);
        current = std::move (waiting);
        fadeDone = -current->onsetDelay();
    }
}

void RoomConvolution::discard (std::unique_ptr<PreparedResponse> response) noexcept
{
    auto* spent = response.release();

    // Five responses let go within one timer period: free this one here rather than hold it.
    if (spent != nullptr && ! trash.park (spent))
        delete spent;
}

void RoomConvolution::emptyTrash()
{
    trash.empty();
}
