#include "StarterFiles.h"

#include "RoomSynth.h"
#include "rooms/RoomFileLayout.h"
#include "rooms/RoomMetadataText.h"

namespace roomsynth
{
namespace
{
// Fixed, so that making the files again gives the same bytes.
const char* const createdAt = "2025-03-14T16:00:00Z";
const char* const credit = "Modeled by Ekkora from the geometry and materials of a typical room; not a recording.";

std::vector<double> widened (const std::vector<float>& samples)
{
    return std::vector<double> (samples.begin(), samples.end());
}
} // namespace

std::string starterMetadata (const StarterRoom& room, const ekkora::RoomAnalysis& analysis)
{
    roomfile::RoomDescription description;
    description.name = room.name;
    description.creator = "ekkora";
    description.type = room.type;
    description.created = createdAt;
    description.captureMethod = "file";
    description.bandStatus = "modeled"; // measured on the modeled response; the room itself was never measured
    description.grade = "A";
    description.starter = true;
    description.kind = room.kind;
    description.credit = credit;
    return roomfile::metadataText (description, analysis);
}

std::vector<float> starterResponse (const StarterRoom& room)
{
    const auto synthesized = synthesizeRoom (room.model, room.seconds, starterSampleRate);
    return std::vector<float> (synthesized.response.begin(), synthesized.response.end());
}

std::vector<std::uint8_t> makeStarterFile (const StarterRoom& room)
{
    const auto samples = starterResponse (room);

    // Analysed as stored, so the metadata describes exactly the samples in the file.
    const auto analysis = ekkora::analyseRoom (widened (samples), starterSampleRate, "sweep");
    return roomfile::composeRoomFile ({ samples }, starterSampleRate, starterMetadata (room, analysis));
}

} // namespace roomsynth
