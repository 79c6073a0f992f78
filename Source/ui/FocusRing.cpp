#include "FocusRing.h"

#include "Style.h"

namespace
{
// Room for the ring's glow around its outline.
constexpr float glowMargin = 4.0f;
} // namespace

FocusRing::FocusRing (juce::Component& areaToWatch) : area (areaToWatch)
{
    setInterceptsMouseClicks (false, false);
    setAccessible (false);
    setAlwaysOnTop (true);
    juce::Desktop::getInstance().addFocusChangeListener (this);
    area.addMouseListener (this, true);
}

FocusRing::~FocusRing()
{
    listenTo (nullptr);
    area.removeMouseListener (this);
    juce::Desktop::getInstance().removeFocusChangeListener (this);
}

bool FocusRing::showsFocusOf (const juce::Component& c) const noexcept
{
    return keyboardInUse && followed.getComponent() == &c;
}

void FocusRing::follow (juce::Component* focusedComponent)
{
    const bool inside = focusedComponent != nullptr && area.isParentOf (focusedComponent);
    listenTo (inside ? focusedComponent : nullptr);
    update();
}

// A key reaches the focused control's own listeners before the control and before Tab moves on,
// whether or not anything takes it; the ring listens there, to one control at a time.
void FocusRing::listenTo (juce::Component* control)
{
    if (followed == control)
        return;

    if (followed != nullptr)
        followed->removeKeyListener (this);

    followed = control;

    if (control != nullptr)
        control->addKeyListener (this);
}

void FocusRing::setKeyboardInUse (bool inUse)
{
    if (keyboardInUse == inUse)
        return;

    keyboardInUse = inUse;
    update();
}

void FocusRing::globalFocusChanged (juce::Component* focusedComponent)
{
    follow (focusedComponent);
}

// The first Tab shows where the focus already is rather than moving it on (a text field shows that by
// its caret already); every other key goes on to the control.
bool FocusRing::keyPressed (const juce::KeyPress& key, juce::Component*)
{
    const bool revealOnly = ! keyboardInUse && key.getKeyCode() == juce::KeyPress::tabKey
                            && dynamic_cast<juce::TextEditor*> (followed.getComponent()) == nullptr;
    setKeyboardInUse (true);
    return revealOnly;
}

void FocusRing::mouseDown (const juce::MouseEvent&)
{
    setKeyboardInUse (false);
}

bool FocusRing::isVisibleWithinArea (const juce::Component& c) const
{
    for (auto* p = &c; p != nullptr && p != &area; p = p->getParentComponent())
        if (! p->isVisible())
            return false;

    return true;
}

// Buttons are pills, as the look-and-feel draws them; rotary sliders are circles around the knob.
bool FocusRing::outlineFor (juce::Component& c, juce::Rectangle<float>& outline, float& cornerSize) const
{
    const auto bounds = c.getLocalBounds().toFloat();

    if (dynamic_cast<juce::Button*> (&c) != nullptr)
    {
        outline = area.getLocalArea (&c, bounds.reduced (1.5f).expanded (3.5f));
        cornerSize = outline.getHeight() / 2.0f;
        return true;
    }

    if (auto* slider = dynamic_cast<juce::Slider*> (&c); slider != nullptr && slider->isRotary())
    {
        const auto radius = juce::jmin (bounds.getWidth(), bounds.getHeight()) / 2.0f - 6.0f + 4.5f;
        outline = area.getLocalArea (&c, juce::Rectangle<float> (2.0f * radius, 2.0f * radius).withCentre (bounds.getCentre()));
        cornerSize = radius;
        return true;
    }

    return false;
}

void FocusRing::update()
{
    auto* target = followed.getComponent();
    juce::Rectangle<float> outline;
    float cornerSize = 0.0f;

    if (keyboardInUse && target != nullptr && isVisibleWithinArea (*target) && outlineFor (*target, outline, cornerSize))
    {
        ringOutline = outline;
        ringCorner = cornerSize;
        setBounds (outline.expanded (glowMargin).getSmallestIntegerContainer());
        setVisible (true);
        repaint();
    }
    else
    {
        setVisible (false);
    }

    if (onChange)
        onChange();
}

void FocusRing::paint (juce::Graphics& g)
{
    ek::focusRing (g, ringOutline - getPosition().toFloat(), ringCorner);
}
