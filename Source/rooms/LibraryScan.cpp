#include "rooms/LibraryScan.h"

#include "rooms/EkkoraData.h"
#include "rooms/RoomFile.h"

#include <algorithm>
#include <atomic>
#include <limits>
#include <optional>
#include <thread>
#include <vector>

namespace
{
// Reads the whole file into a block that the caller keeps from file to file: a fresh block for each
// one costs a fifth of the scan in allocation and page faults.
bool readWholeFile (const juce::File& file, juce::MemoryBlock& bytes)
{
    juce::FileInputStream in (file);

    if (! in.openedOk() || in.getTotalLength() > std::numeric_limits<int>::max())
        return false;

    const auto size = (size_t) in.getTotalLength();

    if (bytes.getSize() != size)
        bytes.setSize (size);

    return size == 0 || in.read (bytes.getData(), (int) size) == (int) size;
}

std::optional<LibraryEntry> readEntry (const juce::File& file, juce::MemoryBlock& buffer)
{
    EkkoraData room;
    juce::String ignored;

    if (! readWholeFile (file, buffer) || ! parseEkkora (buffer, room, ignored))
        return std::nullopt;

    return LibraryEntry { file, room.name, room.type, room.grade, room.creator, room.starter };
}

// Reading and parsing dominate a scan and each file stands alone, so the files are shared out
// among the cores; the caller waits, and the rows come out exactly as one thread would make them.
std::vector<std::optional<LibraryEntry>> readEntries (const juce::Array<juce::File>& files)
{
    std::vector<std::optional<LibraryEntry>> read ((size_t) files.size());
    std::atomic<int> next { 0 };

    const auto work = [&]
    {
        juce::MemoryBlock buffer;

        for (int i = next++; i < files.size(); i = next++)
            read[(size_t) i] = readEntry (files.getReference (i), buffer);
    };

    const auto helpers = (int) juce::jmin (7u, juce::jmax (1u, std::thread::hardware_concurrency()) - 1);
    std::vector<std::thread> threads;

    for (int i = 0; i < juce::jmin (helpers, files.size() / 16); ++i)
        threads.emplace_back (work);

    work();

    for (auto& thread : threads)
        thread.join();

    return read;
}

bool listedBefore (const LibraryEntry& a, const LibraryEntry& b)
{
    if (a.starter != b.starter)
        return ! a.starter;

    return a.name.compareIgnoreCase (b.name) < 0;
}
} // namespace

juce::Array<LibraryEntry> scanLibraryFolder (const juce::File& library)
{
    juce::Array<LibraryEntry> entries;

    if (! library.isDirectory())
        return entries;

    for (auto& entry : readEntries (library.findChildFiles (juce::File::findFiles, true, "*.ekkora")))
        if (entry.has_value())
            entries.add (std::move (*entry));

    // Rooms of equal names keep the order in which the folder listed them.
    std::stable_sort (entries.begin(), entries.end(), listedBefore);
    return entries;
}
