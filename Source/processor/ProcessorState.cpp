#include "PluginProcessor.h"
#include "SavedParameters.h"
#include "StateXmlCheck.h"
#include "rooms/EkkoraData.h"
#include "rooms/WellFormedUtf8.h"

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

// The framework's reading of its own frame (magic, length of the text, the text), with the text made
// well-formed UTF-8 first (its XML reader walks past the end of a text whose last lead byte promises
// more bytes than are left) and held to the shape the processor writes (some malformed texts loop
// that reader forever).
std::unique_ptr<juce::XmlElement> xmlOfState (const void* data, int sizeInBytes)
{
    constexpr juce::uint32 magic = 0x21324356; // "VC2!"

    if (data == nullptr || sizeInBytes <= 8 || juce::ByteOrder::littleEndianInt (data) != magic)
        return {};

    const auto declared = (int) juce::ByteOrder::littleEndianInt (juce::addBytesToPointer (data, 4));

    if (declared <= 0)
        return {};

    const auto text = wellFormedUtf8 (static_cast<const std::uint8_t*> (data) + 8,
                                      (std::uint64_t) juce::jmin (sizeInBytes - 8, declared));

    if (! isStateXmlShape (text))
        return {};

    return juce::parseXML (juce::String::fromUTF8 (text.data(), (int) text.size()));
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
    const auto xml = xmlOfState (data, sizeInBytes);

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
