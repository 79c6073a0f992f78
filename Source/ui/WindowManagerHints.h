#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// Tells the window manager that a desktop window has one size only (on X11: the ICCCM size hints
// with the minimum equal to the maximum), so that it offers no resizing or maximising and refuses
// requests to resize. JUCE 7.0.5 writes such hints for a window that is not resizable, but replaces
// them with bare position hints in the same call, whenever it sets the window's bounds and whenever it
// makes a new back buffer for painting (after every few seconds of idleness). So the hints of a held
// window are added to every set of hints the framework writes for it, at the one place it writes them.
// Does nothing where there is no such protocol. Message thread only.
namespace windowhints
{
// From now on the window of peer keeps the size it is given, whatever size that is; its hints are
// written again at once.
void holdSize (juce::ComponentPeer& peer);

// The window whose peer had this native handle may be resized again (from the next hints the
// framework writes for it). The peer may be gone by now.
void release (void* nativeHandle);
} // namespace windowhints
