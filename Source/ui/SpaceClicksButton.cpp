/*
 * Clicks an enabled button on Space and consumes the key; other keys, disabled buttons and
 * non-buttons pass on unhandled.
 */
#include "SpaceClicksButton.h"

bool SpaceClicksButton::keyPressed (const juce::KeyPress& key, juce::Component* originatingComponent)
{
    auto* button = dynamic_cast<juce::Button*> (originatingComponent);

    if (button == nullptr || ! button->isEnabled() || key != juce::KeyPress (juce::KeyPress::spaceKey))
        return false;

    button->triggerClick();
    return true;
}
