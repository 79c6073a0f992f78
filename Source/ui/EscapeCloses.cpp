/*
 * Binds Escape to closing an overlay. The constructor registers as a key listener on the overlay
 * and points each direct TextEditor child's onEscapeKey at keyPressed. The destructor undoes both,
 * so the overlay must outlive this object.
 */
#include "EscapeCloses.h"

EscapeCloses::EscapeCloses (juce::Component& overlayToClose, std::function<void()> closeOverlay)
    : overlay (overlayToClose), close (std::move (closeOverlay))
{
    overlay.addKeyListener (this);

    for (auto* child : overlay.getChildren())
        if (auto* field = dynamic_cast<juce::TextEditor*> (child))
            field->onEscapeKey = [this] { keyPressed (juce::KeyPress (juce::KeyPress::escapeKey), &overlay); };
}

EscapeCloses::~EscapeCloses()
{
    overlay.removeKeyListener (this);

    // Only direct children that are text fields are cleared, the same set the constructor reached,
    // provided the children have not changed since.
    for (auto* child : overlay.getChildren())
        if (auto* field = dynamic_cast<juce::TextEditor*> (child))
            field->onEscapeKey = nullptr;
}

bool EscapeCloses::keyPressed (const juce::KeyPress& key, juce::Component*)
{
    // Any other key, or Escape while the overlay is hidden, returns false so the key passes on.
    if (key != juce::KeyPress (juce::KeyPress::escapeKey) || ! overlay.isVisible())
        return false;

    close();
    return true;
}
