#include "editor/BackgroundRoomImport.h"

#include "PluginProcessor.h"
#include "rooms/ImpulseResponseImport.h"

namespace
{
// Thrown from the analysis' progress when the window has gone: the analysis holds only its own vectors,
// so unwinding is the quickest way out of it, and it leaves before anything is written.
struct Abandoned
{
};

juce::String workingLine (const juce::File& file, int index, int count)
{
    auto line = "Making a room of " + file.getFileName();

    if (count > 1)
        line << " (" << (index + 1) << " of " << count << ")";

    return line + juce::String (juce::CharPointer_UTF8 ("\xe2\x80\xa6"));
}
} // namespace

BackgroundRoomImport::BackgroundRoomImport (EkkoraProcessor& p, std::function<void (const juce::String&)> tellFooter,
                                            std::function<void()> libraryGained)
    : processor (p), tell (std::move (tellFooter)), added (std::move (libraryGained))
{
}

BackgroundRoomImport::~BackgroundRoomImport()
{
    *alive = false;
    abandoned->store (true);
    pool.removeAllJobs (true, 10000);
}

void BackgroundRoomImport::post (std::function<void (BackgroundRoomImport&)> onMessageThread)
{
    juce::MessageManager::callAsync ([this, flag = alive, call = std::move (onMessageThread)] {
        if (*flag)
            call (*this);
    });
}

void BackgroundRoomImport::request (const juce::Array<juce::File>& files, const juce::File& library, bool load)
{
    if (files.isEmpty())
        return;

    pool.addJob ([this, files, library, load, stop = abandoned] {
        Outcome outcome;

        for (int i = 0; i < files.size(); ++i)
        {
            const auto& file = files.getReference (i);
            const auto line = workingLine (file, i, files.size());
            post ([line] (BackgroundRoomImport& self) { self.tell (line); });

            const auto progress = [&] (double done) {
                if (stop->load())
                    throw Abandoned {};

                const auto withPercent = line + " " + juce::String (juce::roundToInt (done * 100.0)) + "%";
                post ([withPercent] (BackgroundRoomImport& self) { self.tell (withPercent); });
            };

            try
            {
                juce::File written;
                juce::String error;

                if (importImpulseResponse (file, library, written, error, progress))
                    outcome.written.add (written);
                else
                    outcome.failure = error;
            }
            catch (const Abandoned&)
            {
                return;
            }
            catch (const std::exception&)
            {
                // Such as memory running out over a long response at a high rate: the window stays up.
                outcome.failure = "Couldn't make a room of " + file.getFileName() + ".";
            }

            if (stop->load())
                return;
        }

        post ([outcome, load] (BackgroundRoomImport& self) { self.finish (outcome, load); });
    });
}

// As with dropped room files, a file that failed beside one that was made leaves no message.
void BackgroundRoomImport::finish (const Outcome& outcome, bool load)
{
    if (outcome.written.isEmpty())
    {
        tell (outcome.failure);
        return;
    }

    added();
    juce::String error;

    if (load && ! processor.loadFile (outcome.written.getFirst(), error))
        tell (error);
    else
        tell ({});
}
