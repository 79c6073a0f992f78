#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

// Shows which control has the keyboard focus while the window is worked from the keyboard: a ring in
// the accent colours around a focused button (a pill) or rotary slider (a circle). It appears with
// the first key pressed on a control of the area (a first Tab only reveals where the focus is, so that
// nothing is skipped unseen) and goes with the next mouse click there, as focus rings do in browsers:
// clicking never leaves a ring behind. Other focusable components (a list marking its row) draw their
// own mark and ask showsFocusOf. The ring is a child of the area, kept above everything in it.
// Message thread only.
class FocusRing : public juce::Component,
                  public juce::KeyListener,
                  private juce::FocusChangeListener
{
public:
    explicit FocusRing (juce::Component& area);
    ~FocusRing() override;

    // Whether the keyboard is in use and c is the focused component the ring follows.
    bool showsFocusOf (const juce::Component& c) const noexcept;

    // Called after every move of the focus or change of keyboard use.
    std::function<void()> onChange;

    // What the framework's focus and mouse callbacks do, open for driving the ring directly.
    void follow (juce::Component* focusedComponent);
    void setKeyboardInUse (bool inUse);

    // Every key pressed on the followed control passes here first.
    bool keyPressed (const juce::KeyPress& key, juce::Component* originatingComponent) override;
    using juce::Component::keyPressed;

    void paint (juce::Graphics&) override;

private:
    void globalFocusChanged (juce::Component* focusedComponent) override;
    void mouseDown (const juce::MouseEvent&) override;

    bool isVisibleWithinArea (const juce::Component& c) const;
    bool outlineFor (juce::Component& c, juce::Rectangle<float>& outline, float& cornerSize) const;
    void listenTo (juce::Component* control);
    void update();

    juce::Component& area;
    juce::Component::SafePointer<juce::Component> followed;
    bool keyboardInUse = false;
    juce::Rectangle<float> ringOutline;
    float ringCorner = 0.0f;

    JUCE_DECLARE_NON_COPYABLE (FocusRing)
};
