#pragma once

#include <juce_events/juce_events.h>

#include <atomic>
#include <functional>
#include <memory>

class EkkoraProcessor;

// Makes rooms of the impulse responses dropped on or opened in the window. Reading and analysing a long
// response takes seconds, so the files are imported on a thread of its own, one request after another,
// and written into the library by its naming rule there; on the message thread the library is then
// rescanned and the first room a request made is loaded, as a dropped room file is. While it works it
// tells the footer which file it is at and how far; when nothing could be made, the last file's reason.
// Message thread only.
class BackgroundRoomImport
{
public:
    // tell receives the footer's line (empty once the rooms are in); added runs when the library gained
    // rooms, before one of them is loaded. Both run on the message thread, never after this is gone.
    BackgroundRoomImport (EkkoraProcessor&, std::function<void (const juce::String&)> tell, std::function<void()> added);

    // Abandons the import under way (nothing more is written, nothing loaded) and waits for it to stop,
    // which it does at the next step of its analysis.
    ~BackgroundRoomImport();

    // Imports files, in order, into library; when load is set the first room made is loaded.
    void request (const juce::Array<juce::File>& files, const juce::File& library, bool load);

private:
    struct Outcome
    {
        juce::Array<juce::File> written;
        juce::String failure;
    };

    void post (std::function<void (BackgroundRoomImport&)> onMessageThread);
    void finish (const Outcome&, bool load);

    EkkoraProcessor& processor;
    std::function<void (const juce::String&)> tell;
    std::function<void()> added;
    // Read on the import's thread, set when this goes.
    std::shared_ptr<std::atomic<bool>> abandoned = std::make_shared<std::atomic<bool>> (false);
    // Message thread: calls posted before this went find it false.
    std::shared_ptr<bool> alive = std::make_shared<bool> (true);
    juce::ThreadPool pool { 1 };

    JUCE_DECLARE_NON_COPYABLE (BackgroundRoomImport)
};
