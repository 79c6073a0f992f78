// The framework's own X11 declarations: its table of X11 functions and its display connection.
#define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1

#include "WindowManagerHints.h"

#include <set>

namespace windowhints
{
#if JUCE_LINUX || JUCE_BSD

namespace
{
std::set<::Window>& heldWindows()
{
    static std::set<::Window> windows;
    return windows;
}

juce::X11Symbols::XSetWMNormalHints frameworkSetHints = nullptr;

// Takes the place of XSetWMNormalHints in the framework's table: the size it gives a held window
// becomes that window's only size. Hints without a size (the framework's limits) pass unchanged.
void setHeldHints (::Display* display, ::Window window, XSizeHints* hints)
{
    if (hints != nullptr && (hints->flags & (USSize | PSize)) != 0 && heldWindows().count (window) != 0)
    {
        hints->flags |= PMinSize | PMaxSize;
        hints->min_width = hints->max_width = hints->width;
        hints->min_height = hints->max_height = hints->height;
    }

    frameworkSetHints (display, window, hints);
}

::Window windowOf (void* nativeHandle)
{
    return (::Window) reinterpret_cast<juce::pointer_sized_uint> (nativeHandle);
}

// The hints the framework itself writes on setting the bounds: the position and size in pixels.
void writeHints (juce::ComponentPeer& peer)
{
    auto* windowSystem = juce::XWindowSystem::getInstanceWithoutCreating();
    auto* display = windowSystem != nullptr ? windowSystem->getDisplay() : nullptr;
    const auto bounds = juce::Desktop::getInstance().getDisplays().logicalToPhysical (peer.getBounds());

    if (display == nullptr || bounds.isEmpty())
        return;

    XSizeHints hints {};
    hints.flags = USSize | USPosition;
    hints.x = bounds.getX();
    hints.y = bounds.getY();
    hints.width = bounds.getWidth();
    hints.height = bounds.getHeight();

    const juce::XWindowSystemUtilities::ScopedXLock lock;
    juce::X11Symbols::getInstance()->xSetWMNormalHints (display, windowOf (peer.getNativeHandle()), &hints);
}
} // namespace

void holdSize (juce::ComponentPeer& peer)
{
    const auto window = windowOf (peer.getNativeHandle());

    if (window == 0)
        return;

    auto& table = *juce::X11Symbols::getInstance();

    if (frameworkSetHints == nullptr)
    {
        frameworkSetHints = table.xSetWMNormalHints;
        table.xSetWMNormalHints = setHeldHints;
    }

    heldWindows().insert (window);
    writeHints (peer);
}

void release (void* nativeHandle)
{
    heldWindows().erase (windowOf (nativeHandle));
}

#else

void holdSize (juce::ComponentPeer&) {}
void release (void*) {}

#endif
} // namespace windowhints
