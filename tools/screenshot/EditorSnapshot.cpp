#include "EditorSnapshot.h"

#include "PluginProcessor.h"

namespace
{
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

    if (editor.statusMessage.isNotEmpty())
    {
        error = editor.statusMessage;
        return false;
    }

    return true;
}

bool applySetting (juce::AudioProcessorValueTreeState& state, const juce::String& id, const juce::String& value,
                   juce::String& error)
{
    auto* parameter = state.getParameter (id);

    if (parameter == nullptr)
    {
        error = "There is no parameter \"" + id + "\".";
        return false;
    }

    // A choice would quietly take its first entry for a name it doesn't know.
    if (auto* choice = dynamic_cast<juce::AudioParameterChoice*> (parameter); choice != nullptr && ! choice->choices.contains (value))
    {
        error = id + " must be one of " + choice->choices.joinIntoString (", ") + ".";
        return false;
    }

    // The parameter reads its own texts: numbers in its units, choice names, on/off for switches.
    parameter->setValueNotifyingHost (parameter->getValueForText (value));
    return true;
}

bool applyMode (juce::AudioProcessorValueTreeState& state, const juce::String& mode, juce::String& error)
{
    const juce::StringArray modes { "reverb", "delay", "eq" };
    const int index = modes.indexOf (mode, true);

    if (index < 0)
    {
        error = "The mode must be reverb, delay or eq, not \"" + mode + "\".";
        return false;
    }

    auto* parameter = state.getParameter ("mode");
    parameter->setValueNotifyingHost (parameter->convertTo0to1 ((float) index));
    return true;
}
} // namespace

juce::Image snapshotEditor (EkkoraEditor& editor)
{
    editor.timerCallback();
    return editor.createComponentSnapshot (editor.getLocalBounds(), true, 1.0f);
}

bool prepareEditor (EkkoraEditor& editor, const SnapshotRequest& request, juce::String& error)
{
    auto& state = editor.processor.apvts;

    if (request.state != SnapshotRequest::State::empty && request.room.isNotEmpty()
        && ! loadRoom (editor, request.room, error))
        return false;

    if (request.mode.isNotEmpty() && ! applyMode (state, request.mode, error))
        return false;

    for (const auto& [id, value] : request.settings)
        if (! applySetting (state, id, value, error))
            return false;

    if (request.state == SnapshotRequest::State::dropOverlay)
        editor.fileDragEnter ({ "room.ekkora" }, editor.getWidth() / 2, editor.getHeight() / 2);

    return true;
}

bool renderSnapshot (const SnapshotRequest& request, juce::Image& image, juce::String& error)
{
    EkkoraProcessor processor;
    // As a running application would: some room facts (the EQ's tone curve) are published only
    // once the processor knows its session rate.
    processor.prepareToPlay (48000.0, 512);
    std::unique_ptr<juce::AudioProcessorEditor> created (processor.createEditor());
    auto* editor = dynamic_cast<EkkoraEditor*> (created.get());

    if (editor == nullptr || ! prepareEditor (*editor, request, error))
    {
        if (editor == nullptr)
            error = "The processor made no editor.";

        return false;
    }

    image = snapshotEditor (*editor);
    return true;
}
