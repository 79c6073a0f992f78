#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

// Escape closes an overlay (a panel laid over the window) wherever the keyboard focus is inside it:
// keys that its controls leave pass up to it, and its text fields, which keep Escape for themselves,
// close it too. Only the overlay's own text fields are told (its children), as they are when this is
// made. Message thread only.
class EscapeCloses : public juce::KeyListener
{
public:
    EscapeCloses (juce::Component& overlay, std::function<void()> close);
    ~EscapeCloses() override;

    bool keyPressed (const juce::KeyPress& key, juce::Component* originatingComponent) override;

private:
    juce::Component& overlay;
    std::function<void()> close;

    JUCE_DECLARE_NON_COPYABLE (EscapeCloses)
};
