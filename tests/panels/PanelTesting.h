#pragma once

// What the panel tests share: a support folder and a link server of their own for each test, a
// service with short deadlines for the panels to use, starter rooms as the phone's and the
// community's, and ways to click, type and wait on the message thread (the test's main thread).

#include "common/LinkServerProcess.h"
#include "common/LinkTestFolder.h"
#include "common/MessageLoop.h"
#include "common/TempFolder.h"
#include "editor/CommunityPanel.h"
#include "editor/LinkPanel.h"
#include "link/LinkService.h"
#include "link/LinkTexts.h"

#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <memory>

using namespace std::chrono_literals;

// A shared room of the test community: a starter room file and what its sidecar says.
struct CommunityRoom
{
    const char* starter;  // file stem under Resources/starters
    const char* creator;
    const char* city;     // empty: the sidecar names none
    int likes;
    juce::int64 sharedMs; // when it was shared, ms since the epoch
};

class PanelTest : public ::testing::Test, public LinkTestFolder
{
protected:
    // Nothing listens on the discard port: a test that starts no server reaches nobody.
    PanelTest() : LinkTestFolder ("ekkora-panels") { useServer ("http://127.0.0.1:9"); }

    // A server whose phone holds these starters and whose community shares these rooms; the
    // service is pointed at it. Extra arguments go to the server's command line.
    std::unique_ptr<LinkServerProcess> startServer (std::initializer_list<const char*> phoneStarters = {},
                                                    std::initializer_list<CommunityRoom> community = {},
                                                    const juce::StringArray& extraArguments = {});

    // Holds the service thread for a while, so that the requests queued behind it are answered late.
    static void holdServiceThread (LinkService& service, std::chrono::milliseconds duration);

    static bool waitUntil (const std::function<bool()>& done, std::chrono::milliseconds limit = 10s)
    {
        return runMessageLoopUntil (done, limit);
    }

    // Opens a panel over a 960 x 600 window as the editor does.
    static void open (juce::Component& panel);
};

// The time a room was shared: minutes before a fixed moment, so the newest-first order is known.
juce::int64 sharedMinutesAgo (int minutes);

// A press and release of the mouse at a point of a component, as its own coordinates.
juce::MouseEvent mouseEventAt (juce::Component& component, juce::Point<int> position);

// Types text into an editor as the keyboard does: through its input filter, at the caret.
void typeInto (juce::TextEditor& editor, const juce::String& text);
