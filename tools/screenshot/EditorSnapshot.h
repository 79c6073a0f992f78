#pragma once

#include "PluginEditor.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <utility>
#include <vector>

// What the window should show: a room, a mode, parameter values and one of the editor's states.
struct SnapshotRequest
{
    enum class State { normal, empty, dropOverlay };

    // A path of a room file, or the name (room name or file name) of a room in the library.
    juce::String room;
    // "reverb", "delay" or "eq"; empty keeps the mode the room chose.
    juce::String mode;
    // Parameter ID and value text in the parameter's own terms ("mix" and "40", "division" and "1/8D").
    std::vector<std::pair<juce::String, juce::String>> settings;
    State state = State::normal;
};

// Lets the processor and the editor catch up as their timers would (the rebuilds that "size", "decay"
// and the EQ parameters ask for, then the 50 ms poll), then paints the editor with all its children
// into an image of its own size, without a window.
juce::Image snapshotEditor (EkkoraEditor& editor);

// Puts the request into an open editor: loads the room, then the mode and the settings, then the
// state. On failure error holds one sentence and the editor may be half-prepared.
bool prepareEditor (EkkoraEditor& editor, const SnapshotRequest& request, juce::String& error);

// A processor and its editor made for the request, painted once.
bool renderSnapshot (const SnapshotRequest& request, juce::Image& image, juce::String& error);
