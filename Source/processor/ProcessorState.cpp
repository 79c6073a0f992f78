#include "PluginProcessor.h"
#include "SavedParameters.h"
#include "rooms/EkkoraData.h"

namespace
{
// Room files are a few megabytes; a saved room that inflates past this is not a room but a trap,
// and reading stops here instead of filling memory.
constexpr size_t maxSavedRoomBytes = 64u << 20;

juce::String compressForState (const juce::MemoryBlock& bytes)
{
    juce::MemoryBlock compressed;
    {
        juce::MemoryOutputStream sink (compressed, false);
        juce::GZIPCompressorOutputStream zlib (sink, 9);
        zlib.write (bytes.getData(), bytes.getSize());
    }
    return compressed.toBase64Encoding();
}

// The framework's decoder sizes its block from the byte count in front of the dot before looking
// at the text, so a forged count could ask for gigabytes; only counts the text can fill are taken.
bool decodeBase64 (const juce::String& text, juce::MemoryBlock& decoded)
{
    const int dot = text.indexOfChar ('.');

    if (dot <= 0 || dot > 10)
        return false;

    const auto count = text.substring (0, dot);

    if (! count.containsOnly ("0123456789"))
        return false;

    const auto declared = (juce::uint64) count.getLargeIntValue();
    const auto available = (juce::uint64) (text.length() - dot - 1) * 6 / 8;

    return declared <= available && decoded.fromBase64Encoding (text);
}

// Inflates a zlib stream, giving up (false) once it grows past maxSavedRoomBytes.
bool inflateBounded (const juce::MemoryBlock& compressed, juce::MemoryBlock& inflated)
{
    juce::GZIPDecompressorInputStream zlib (new juce::MemoryInputStream (compressed, false), true);
    zlib.readIntoMemoryBlock (inflated, (ssize_t) maxSavedRoomBytes + 1);
    return inflated.getSize() <= maxSavedRoomBytes;
}
} // namespace

void EkkoraProcessor::getStateInformation (juce::MemoryBlock& destData)
{
    juce::ValueTree state ("EKKORA_STATE");
    state.setProperty ("version", 1, nullptr);
    state.appendChild (apvts.copyState(), nullptr);

    {
        const juce::ScopedLock lock (materialLock);

        if (room != nullptr)
        {
            state.setProperty ("ekkora", compressForState (room->fileBytes), nullptr);
            state.setProperty ("file", roomFile, nullptr);
        }
    }

    destData.reset();

    if (auto xml = state.createXml())
        copyXmlToBinary (*xml, destData);
}

void EkkoraProcessor::setStateInformation (const void* data, int sizeInBytes)
{
    const auto xml = getXmlFromBinary (data, sizeInBytes);

    if (xml == nullptr)
        return;

    const auto state = juce::ValueTree::fromXml (*xml);

    if (! state.hasType ("EKKORA_STATE"))
        return;

    const auto params = state.getChildWithName (apvts.state.getType());

    // The parameters notify the host as they change, so they are replaced outside materialLock.
    if (params.isValid())
        apvts.replaceState (sanitisedParameterState (params, apvts));

    bool restored = false;

    {
        const juce::ScopedLock lock (materialLock);
        restored = restoreRoom (state);
    }

    applyLatency();

    if (restored)
        ++viewVersion;
}

bool EkkoraProcessor::restoreRoom (const juce::ValueTree& state)
{
    const auto saved = state.getProperty ("ekkora").toString();

    if (saved.isEmpty())
        return false;

    juce::MemoryBlock compressed, bytes;

    if (! decodeBase64 (saved, compressed) || ! inflateBounded (compressed, bytes))
        return false;

    // Hosts hand back the state they hold again and again (on undo, on activation): the room already
    // playing is kept, and only what the restored parameters changed is rebuilt, as the timer would,
    // instead of a whole build and a fade to the same sound.
    juce::String ignored;

    if (room != nullptr && room->fileBytes == bytes)
        rebuildChangedMaterial();
    else if (! makeRoomCurrent (bytes, ignored))
        return false;

    // A path that is not absolute can only come from a foreign state; it is read against the
    // working folder instead of tripping the file class's assertion.
    const auto path = state.getProperty ("file").toString();
    const juce::ScopedLock viewGuard (viewLock);
    roomFile = path.isEmpty() ? juce::String()
                              : juce::File::getCurrentWorkingDirectory().getChildFile (path).getFullPathName();
    return true;
}
