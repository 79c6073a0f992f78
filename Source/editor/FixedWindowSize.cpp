#include "FixedWindowSize.h"

#include "ui/WindowManagerHints.h"

FixedWindowSize::FixedWindowSize (juce::Component& shownComponent, int fixedWidth, int fixedHeight)
    : shown (shownComponent), width (fixedWidth), height (fixedHeight)
{
}

FixedWindowSize::~FixedWindowSize()
{
    detach();
}

void FixedWindowSize::attach()
{
    auto* top = dynamic_cast<juce::ResizableWindow*> (shown.getTopLevelComponent());

    if (top == window.getComponent())
        return;

    detach();

    if (top == nullptr)
        return;

    window = top;
    window->addComponentListener (this);
    restoreSize();
    followPeer();
}

void FixedWindowSize::detach()
{
    if (heldWindow != nullptr)
        windowhints::release (heldWindow);

    heldWindow = nullptr;

    if (window != nullptr)
        window->removeComponentListener (this);

    window = nullptr;
}

// The framework decides whether the window is resizable (after the editor is in it); a window made
// full screen or minimised has the size its state gives it.
bool FixedWindowSize::isHeld() const
{
    return window != nullptr && ! window->isResizable() && ! window->isFullScreen() && ! window->isMinimised();
}

// The window manager learns of the one size as soon as the window has a native window, and again for
// a new one (a window put on the desktop anew).
void FixedWindowSize::followPeer()
{
    auto* peer = isHeld() ? window->getPeer() : nullptr;
    auto* native = peer != nullptr ? peer->getNativeHandle() : nullptr;

    if (native == heldWindow)
        return;

    if (heldWindow != nullptr)
        windowhints::release (heldWindow);

    heldWindow = native;

    if (peer != nullptr)
        windowhints::holdSize (*peer);
}

void FixedWindowSize::componentMovedOrResized (juce::Component&, bool, bool wasResized)
{
    if (wasResized)
        restoreSize();

    followPeer();
}

// The window's content holds the shown component, perhaps below something of the window's own (the
// application's notice bar); the content fits exactly up to the shown component's far corner.
void FixedWindowSize::restoreSize()
{
    auto* content = window != nullptr ? window->getContentComponent() : nullptr;

    if (content == nullptr || ! isHeld())
        return;

    if (shown.getWidth() != width || shown.getHeight() != height)
        shown.setSize (width, height);

    const auto corner = content->getLocalArea (&shown, shown.getLocalBounds()).getBottomRight();

    if (content->getWidth() != corner.x || content->getHeight() != corner.y)
        window->setContentComponentSize (corner.x, corner.y);
}
