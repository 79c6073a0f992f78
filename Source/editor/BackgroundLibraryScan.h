#pragma once

#include "rooms/LibraryScan.h"

#include <juce_events/juce_events.h>

#include <functional>
#include <memory>

// Scans the library on a thread of its own and hands the rows to the message thread. A link sync can
// bring dozens of rooms, and reading and parsing each on the message thread would stall the window;
// requests made while a scan runs are folded into one more scan after it. Message thread only.
class BackgroundLibraryScan
{
public:
    using Done = std::function<void (juce::Array<LibraryEntry>)>;

    // onDone runs on the message thread with each scan's rows, never after this object is gone.
    explicit BackgroundLibraryScan (Done onDone);

    // Waits for a scan under way to finish.
    ~BackgroundLibraryScan();

    void request (const juce::File& library);

private:
    void startScan();

    Done onDone;
    juce::File folder;
    bool running = false, again = false;
    std::shared_ptr<bool> alive = std::make_shared<bool> (true);
    juce::ThreadPool pool { 1 };

    JUCE_DECLARE_NON_COPYABLE (BackgroundLibraryScan)
};
