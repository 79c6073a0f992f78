/*
 * Lists the rooms in a folder and its subfolders by parsing each .ekkora file, keeping those that
 * load and parse, sorted for display.
 */
#include "LibraryScan.h"

#include "rooms/EkkoraData.h"
#include "rooms/RoomFile.h"

#include <algorithm>
#include <optional>

namespace
{
std::optional<EkkoraEditor::Entry> readEntry (const juce::File& file)
{
    juce::MemoryBlock bytes;
    EkkoraData room;
    juce::String ignored;

    // A file that cannot be read or parsed is skipped without being reported, and its error text
    // is dropped.
    if (! file.loadFileAsData (bytes) || ! parseEkkora (bytes, room, ignored))
        return std::nullopt;

    return EkkoraEditor::Entry { file, room.name, room.type, room.grade, room.creator, room.starter };
}

bool listedBefore (const EkkoraEditor::Entry& a, const EkkoraEditor::Entry& b)
{
    // User rooms come before starter ones, so a user "Hall" sorts before a starter "Attic"; rooms
    // of the same kind compare by name, ignoring case.
    if (a.starter != b.starter)
        return ! a.starter;

    return a.name.compareIgnoreCase (b.name) < 0;
}
} // namespace

juce::Array<EkkoraEditor::Entry> scanLibraryFolder (const juce::File& library)
{
    juce::Array<EkkoraEditor::Entry> entries;

    if (! library.isDirectory())
        return entries;

    for (const auto& file : library.findChildFiles (juce::File::findFiles, true, "*.ekkora"))
        if (auto entry = readEntry (file))
            entries.add (std::move (*entry));

    std::sort (entries.begin(), entries.end(), listedBefore);
    return entries;
}
