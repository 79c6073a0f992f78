/*
 * Builds an offscreen picture of the plugin editor for a request. renderSnapshot makes a processor
 * prepared at 48 kHz and its editor. prepareEditor then loads the room and applies the mode, the
 * settings and the state, and snapshotEditor runs both timers once before painting. A room comes
 * either from a file path resolved against the working directory or from a library entry matched
 * by name, and any status message the editor shows after loading counts as failure. Each step
 * stops at its first failure and leaves one sentence in error.
 */
#include "EditorSnapshot.h"

#include "processor/ParameterIds.h"
#include "processor/ParameterSettings.h"
#include "PluginProcessor.h"

namespace
{
// Returns the first library row whose room name, file name without extension or full file name
// equals name ignoring case. Returns -1 when none does.
int rowOfRoomNamed (const EkkoraEditor& editor, const juce::String& name)
{
    for (int row = 0; row < editor.entries.size(); ++row)
    {
        const auto& entry = editor.entries.getReference (row);

        if (entry.name.equalsIgnoreCase (name) || entry.file.getFileNameWithoutExtension().equalsIgnoreCase (name)
            || entry.file.getFileName().equalsIgnoreCase (name))
            return row;
    }

    return -1;
}

bool loadRoom (EkkoraEditor& editor, const juce::String& room, juce::String& error)
{
    // A file at this path takes precedence over a library room of the same name.
    const auto file = juce::File::getCurrentWorkingDirectory().getChildFile (room);

    if (file.existsAsFile())
        editor.openChosenFile (file);
    else if (const int row = rowOfRoomNamed (editor, room); row >= 0)
        editor.loadFromLibrary (row);
    else
    {
        error = "There is no room file or library room called \"" + room + "\".";
        return false;
    }

    // A non-empty status message after loading is taken as the load's error and passed on as it
    // stands.
    if (editor.statusMessage.isNotEmpty())
    {
        error = editor.statusMessage;
        return false;
    }

    return true;
}
} // namespace

juce::Image snapshotEditor (EkkoraEditor& editor)
{
    // First what the processor's timer does (rebuild the reverb and the EQ filter for the parameters
    // that shape them), then the editor's poll, which copies the room facts those builds publish.
    editor.processor.timerCallback();
    editor.timerCallback();
    return editor.createComponentSnapshot (editor.getLocalBounds(), true, 1.0f);
}

bool prepareEditor (EkkoraEditor& editor, const SnapshotRequest& request, juce::String& error)
{
    auto& state = editor.processor.apvts;

    // The empty state skips loading entirely, so a room in the request is ignored for it. The mode
    // is set after the room, so it overrides whatever mode the room chose.
    if (request.state != SnapshotRequest::State::empty && request.room.isNotEmpty()
        && ! loadRoom (editor, request.room, error))
        return false;

    if (request.mode.isNotEmpty() && ! setParameterFromText (state, ParameterIds::mode, request.mode, error))
        return false;

    for (const auto& [id, value] : request.settings)
        if (! setParameterFromText (state, id, value, error))
            return false;

    // Simulates a drag of a .ekkora file entering at the editor's centre, so the drop overlay is
    // showing when the snapshot is painted.
    if (request.state == SnapshotRequest::State::dropOverlay)
        editor.fileDragEnter ({ "room.ekkora" }, editor.getWidth() / 2, editor.getHeight() / 2);

    return true;
}

bool renderSnapshot (const SnapshotRequest& request, juce::Image& image, juce::String& error)
{
    EkkoraProcessor processor;
    // As a running application with an audio device at 48 kHz would.
    processor.prepareToPlay (48000.0, 512);
    std::unique_ptr<juce::AudioProcessorEditor> created (processor.createEditor());
    auto* editor = dynamic_cast<EkkoraEditor*> (created.get());

    if (editor == nullptr || ! prepareEditor (*editor, request, error))
    {
        // Only the null-editor case needs a sentence here; when prepareEditor fails it has already
        // filled error.
        if (editor == nullptr)
            error = "The processor made no editor.";

        return false;
    }

    image = snapshotEditor (*editor);
    return true;
}
