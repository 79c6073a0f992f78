#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// Keeps the desktop window that shows a fixed-size component at the one size that fits it. The
// window manager is told that the window has that size only, and a window resized anyway (by a window
// manager that ignores the hint, or with none running) is put back at once. Only a window that the
// framework made non-resizable is held: the application's window, which is resizable only if its
// editor is. Inside a host the window at the top is the host's, never a juce::ResizableWindow, and is
// left alone. Message thread only.
class FixedWindowSize : private juce::ComponentListener
{
public:
    // shown: the component whose size is fixed; width and height: that size.
    FixedWindowSize (juce::Component& shown, int width, int height);
    ~FixedWindowSize() override;

    // Finds the window again; call whenever the shown component's parent hierarchy changed.
    void attach();

private:
    void componentMovedOrResized (juce::Component&, bool wasMoved, bool wasResized) override;

    bool isHeld() const;
    void detach();
    void followPeer();
    void restoreSize();

    juce::Component& shown;
    const int width, height;
    juce::Component::SafePointer<juce::ResizableWindow> window;
    // The native window whose size the window manager has been told is fixed.
    void* heldWindow = nullptr;

    JUCE_DECLARE_NON_COPYABLE (FixedWindowSize)
};
