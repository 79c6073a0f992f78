/*
 * From construction to destruction, watches every focus change on the desktop and calls takeFocus
 * when the focus lands on the editor's own top-level ResizableWindow while the editor is showing.
 */
#include "WindowFocusHandoff.h"

WindowFocusHandoff::WindowFocusHandoff (juce::Component& editorToServe, std::function<void()> focusTaker)
    : editor (editorToServe), takeFocus (std::move (focusTaker))
{
    juce::Desktop::getInstance().addFocusChangeListener (this);
}

WindowFocusHandoff::~WindowFocusHandoff()
{
    juce::Desktop::getInstance().removeFocusChangeListener (this);
}

void WindowFocusHandoff::globalFocusChanged (juce::Component* focusedComponent)
{
    auto* window = dynamic_cast<juce::ResizableWindow*> (editor.getTopLevelComponent());

    // A window that is not a ResizableWindow is never matched.
    if (window != nullptr && focusedComponent == window && editor.isShowing())
        takeFocus();
}
