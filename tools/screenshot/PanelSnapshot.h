#pragma once

#include "editor/CommunityPanel.h"
#include "editor/LinkPanel.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <optional>

// Pictures of the two overlay panels in each of their states, painted offscreen for screenshots,
// tests and benchmarks. Message thread.

// The states in which the two overlay panels can be pictured.
enum class LinkPanelState
{
    makingCode,
    codeShown,
    codeFailed,
    claiming,
    linked,
    linkedWithSyncMessage
};

enum class CommunityPanelState
{
    loading,
    loaded,
    empty,
    error,
    added,
    notLinked
};

// Names for the command line ("code-shown", "not-linked", ...), and back.
juce::StringArray linkPanelStateNames();
juce::StringArray communityPanelStateNames();
std::optional<LinkPanelState> linkPanelStateNamed (const juce::String& name);
std::optional<CommunityPanelState> communityPanelStateNamed (const juce::String& name);

// Paints a panel with its children, as it shows over the window, into an image of the panel's size
// at 1x, without a window. A panel outside a window gets the window's look-and-feel for the paint.
juce::Image snapshotPanel (juce::Component& panel);

// Puts a panel that is not showing into a state with sample content, without asking its service
// anything: the link panel reads a made-up status from then on.
void showLinkPanelState (LinkPanel& panel, LinkPanelState state);
void showCommunityPanelState (CommunityPanel& panel, CommunityPanelState state);

// A panel made on the service, laid out over a window of the given size, put into the state and
// painted.
juce::Image renderLinkPanel (LinkService& service, LinkPanelState state, int width = 960, int height = 600);
juce::Image renderCommunityPanel (LinkService& service, CommunityPanelState state, int width = 960, int height = 600);
