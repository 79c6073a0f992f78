/*
 * Turns a decoded impulse response into room-file bytes. makeRoomFile analyses the first channel,
 * then builds a description from the origin and that analysis. It renders the metadata JSON and
 * passes it, with the first one or two channels, to composeRoomFile. importedFileOrigin fills the
 * origin for a file import, and the helpers convert JUCE types into the plain C++ that the file
 * layout takes.
 */
#include "RoomMaking.h"

#include "LibraryNaming.h"
#include "RoomGrade.h"
#include "rooms/RoomFileLayout.h"
#include "rooms/RoomMetadataText.h"

#include "dsp/RoomAnalysis.h"

#include <cmath>
#include <ctime>

namespace
{
std::string isoUtc (const juce::Time& time)
{
    // Milliseconds are truncated to whole seconds, and gmtime_r breaks them down in UTC whatever
    // the local time zone is.
    const auto seconds = (std::time_t) (time.toMilliseconds() / 1000);
    std::tm utc {};
    gmtime_r (&seconds, &utc);
    char text[32];
    std::strftime (text, sizeof (text), "%Y-%m-%dT%H:%M:%SZ", &utc);
    return text;
}

std::vector<double> firstChannel (const juce::AudioBuffer<float>& audio)
{
    // Reading channel 0 needs the buffer to have at least one channel; only this channel feeds the
    // analysis.
    const auto* samples = audio.getReadPointer (0);
    return { samples, samples + audio.getNumSamples() };
}

std::vector<std::vector<float>> channelsOf (const juce::AudioBuffer<float>& audio)
{
    std::vector<std::vector<float>> channels;

    // Channels past the second are dropped, because the file layout accepts at most two.
    for (int c = 0; c < juce::jmin (2, audio.getNumChannels()); ++c)
        channels.emplace_back (audio.getReadPointer (c), audio.getReadPointer (c) + audio.getNumSamples());

    return channels;
}

roomfile::RoomDescription describe (const RoomOrigin& origin, const ekkora::RoomAnalysis& analysis)
{
    // creator is never set here, so it stays empty as the origin rules require.
    roomfile::RoomDescription room;
    room.name = origin.name.toStdString();
    room.type = origin.type.toStdString();
    room.created = isoUtc (origin.created);
    room.captureMethod = origin.excitation.toStdString();
    room.bandStatus = "analyzed";
    room.grade = roomGradeForInr (analysis.inrMidDb);
    room.starter = false;
    room.kind = "imported";
    room.credit = origin.credit.toStdString();
    return room;
}
} // namespace

RoomOrigin importedFileOrigin (const juce::File& source)
{
    RoomOrigin origin;
    origin.name = roomNameForImportedFile (source);
    origin.credit = "Imported into Ekkora from " + source.getFileName() + ".";
    origin.excitation = "file";
    origin.created = source.getLastModificationTime();
    return origin;
}

juce::MemoryBlock makeRoomFile (const DecodedAudio& response, const RoomOrigin& origin,
                                const std::function<void (double)>& progress)
{
    const auto analysis = ekkora::analyseRoom (firstChannel (response.audio), response.sampleRate,
                                               origin.excitation.toStdString(), progress);
    // The rate is rounded to the nearest integer (44100.4 gives 44100). When composeRoomFile
    // cannot write the audio it returns an empty vector, and the MemoryBlock is then empty too.
    const auto bytes = roomfile::composeRoomFile (channelsOf (response.audio), (std::uint32_t) std::lround (response.sampleRate),
                                                  roomfile::metadataText (describe (origin, analysis), analysis));
    return { bytes.data(), bytes.size() };
}
