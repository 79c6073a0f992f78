#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

// In the application the window takes the keyboard focus itself whenever it is activated (at start,
// after a menu or a dialog), and from there Tab goes nowhere; this hands that focus on at once, to
// whatever the editor names (its first control, or an open panel). Inside a host the window at the
// top is the host's and never takes the focus this way, so keys stay where the host puts them.
// Message thread only.
class WindowFocusHandoff : private juce::FocusChangeListener
{
public:
    // editor: the component whose window is watched; takeFocus: gives the focus to a control in it.
    WindowFocusHandoff (juce::Component& editor, std::function<void()> takeFocus);
    ~WindowFocusHandoff() override;

private:
    void globalFocusChanged (juce::Component* focusedComponent) override;

    juce::Component& editor;
    std::function<void()> takeFocus;

    JUCE_DECLARE_NON_COPYABLE (WindowFocusHandoff)
};
