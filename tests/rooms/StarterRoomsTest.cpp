/*
 * Checks that the shipped starter rooms are installed into a library folder and that the embedded
 * resources match one shared table. Each fixture test gets a fresh temp support folder, with the
 * library and "Starter Spaces" paths worked out but not yet created. The test calls
 * installStarterRooms and then inspects what is on disk. The starters table gives every test its
 * resource names, file names and expected parsed metadata, in list order. resourceBytes turns a
 * resource name into its bytes, or into an empty block for an unknown name.
 */
#include "common/TempFolder.h"
#include "EkkoraStarter.h"
#include "rooms/RoomFile.h"
#include "rooms/StarterRooms.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
// One row of expectations per shipped room; seconds is the expected length of the room's audio,
// checked to within 0.01 s.
struct Starter
{
    const char* resource;
    const char* fileName;
    const char* name;
    const char* type;
    const char* kind;
    double seconds;
};

// The rooms the program ships, in the order it lists them.
const Starter starters[] = {
    { "auditorium_ekkora", "auditorium.ekkora", "Auditorium", "reverb", "standard", 1.35 },
    { "backseat_ekkora", "back-seat.ekkora", "Back Seat", "eq", "weird", 0.38 },
    { "bedroom_ekkora", "bedroom.ekkora", "Bedroom", "reverb", "standard", 0.61 },
    { "classroom_ekkora", "classroom.ekkora", "Classroom", "reverb", "standard", 1.58 },
    { "concretestairwell_ekkora", "concrete-stairwell.ekkora", "Concrete Stairwell", "reverb", "standard", 3.12 },
    { "drycleaners_ekkora", "dry-cleaner-s.ekkora", "Dry Cleaner's", "eq", "weird", 0.38 },
    { "icecreamparlor_ekkora", "ice-cream-parlor.ekkora", "Ice Cream Parlor", "reverb", "weird", 0.81 },
    { "kitchenpantry_ekkora", "kitchen-pantry.ekkora", "Kitchen Pantry", "eq", "weird", 0.36 },
    { "kitchen_ekkora", "kitchen.ekkora", "Kitchen", "reverb", "standard", 0.97 },
    { "laundromat_ekkora", "laundromat.ekkora", "Laundromat", "delay", "weird", 2.21 },
    { "livingroom_ekkora", "living-room.ekkora", "Living Room", "reverb", "standard", 0.87 },
    { "longhallway_ekkora", "long-hallway.ekkora", "Long Hallway", "reverb", "standard", 2.36 },
    { "movietheater_ekkora", "movie-theater.ekkora", "Movie Theater", "eq", "standard", 0.59 },
    { "parkstreetplatform_ekkora", "park-street-platform.ekkora", "Park Street Platform", "reverb", "weird", 3.68 },
    { "redlinetrain_ekkora", "red-line-train.ekkora", "Red Line Train", "delay", "weird", 2.48 },
    { "schoolgym_ekkora", "school-gym.ekkora", "School Gym", "reverb", "standard", 3.29 },
    { "showerstall_ekkora", "shower-stall.ekkora", "Shower Stall", "reverb", "weird", 1.68 },
    { "tiledbathroom_ekkora", "tiled-bathroom.ekkora", "Tiled Bathroom", "reverb", "standard", 2.99 },
    { "twocargarage_ekkora", "two-car-garage.ekkora", "Two-Car Garage", "delay", "standard", 2.40 },
    { "winebar_ekkora", "wine-bar.ekkora", "Wine Bar", "reverb", "standard", 0.95 },
};

// Copies the embedded bytes into a block; a null result from getNamedResource gives an empty
// block, so comparing against an unknown resource compares against nothing.
juce::MemoryBlock resourceBytes (const char* resource)
{
    int size = 0;
    const auto* data = EkkoraStarter::getNamedResource (resource, size);
    return data != nullptr ? juce::MemoryBlock (data, static_cast<size_t> (size)) : juce::MemoryBlock();
}

class StarterInstallation : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Only the support folder is created here; the library stays absent so the tests can
        // create it themselves or put a plain file in its way.
        support = makeUniqueTempFolder ("ekkora-starters");
        ASSERT_TRUE (support.createDirectory().wasOk());
        library = support.getChildFile ("Library");
        startersFolder = library.getChildFile ("Starter Spaces");
    }

    void TearDown() override { support.deleteRecursively(); }

    juce::Array<juce::File> installedFiles() const
    {
        // Lists only files directly inside the starters folder, not subfolders or symlink targets,
        // so the count is exactly the installed rooms.
        return startersFolder.findChildFiles (juce::File::findFiles, false, "*", juce::File::FollowSymlinks::no);
    }

    juce::File support, library, startersFolder;
};

TEST_F (StarterInstallation, FirstStartCreatesTheLibraryAndWritesTheTwentyRooms)
{
    installStarterRooms (library);

    ASSERT_TRUE (startersFolder.isDirectory());
    EXPECT_EQ (installedFiles().size(), 20);

    for (const auto& starter : starters)
    {
        SCOPED_TRACE (starter.fileName);
        juce::MemoryBlock written;
        ASSERT_TRUE (startersFolder.getChildFile (starter.fileName).loadFileAsData (written));
        // Each written file must equal its embedded resource byte for byte.
        EXPECT_TRUE (written == resourceBytes (starter.resource));
    }
}

TEST_F (StarterInstallation, ADeletedStarterStaysDeleted)
{
    installStarterRooms (library);
    ASSERT_TRUE (startersFolder.getChildFile ("back-seat.ekkora").deleteFile());

    // The second install finds the folder already there and must not restore the deleted room.
    installStarterRooms (library);

    EXPECT_FALSE (startersFolder.getChildFile ("back-seat.ekkora").exists());
    EXPECT_EQ (installedFiles().size(), 19);
}

TEST_F (StarterInstallation, DeletingTheFolderBringsAllTwentyBack)
{
    installStarterRooms (library);
    ASSERT_TRUE (startersFolder.getChildFile ("wine-bar.ekkora").deleteFile());
    // With the whole folder gone, the next install treats it as a first start and writes every
    // room again, including the one deleted earlier.
    ASSERT_TRUE (startersFolder.deleteRecursively());

    installStarterRooms (library);

    EXPECT_EQ (installedFiles().size(), 20);
    EXPECT_TRUE (startersFolder.getChildFile ("wine-bar.ekkora").existsAsFile());
}

TEST_F (StarterInstallation, APlainFileNamedStarterSpacesStopsIt)
{
    ASSERT_TRUE (library.createDirectory().wasOk());
    // A plain file occupies the starters path before any install has run.
    ASSERT_TRUE (startersFolder.replaceWithText ("not a folder"));

    installStarterRooms (library);

    EXPECT_TRUE (startersFolder.existsAsFile());
    EXPECT_EQ (startersFolder.loadFileAsString(), "not a folder");
    // The library holds only that file afterwards: installation created nothing beside it.
    EXPECT_EQ (library.getNumberOfChildFiles (juce::File::findFilesAndDirectories), 1);
}

TEST_F (StarterInstallation, ALibraryThatCannotBeCreatedIsIgnored)
{
    // A plain file where the library should be: nothing can be created below it.
    ASSERT_TRUE (library.replaceWithText ("in the way"));

    installStarterRooms (library);

    EXPECT_TRUE (library.existsAsFile());
    EXPECT_FALSE (startersFolder.exists());
}

TEST (StarterResources, AreListedUnderTheirNamesInOrder)
{
    // Entry i of the embedded lists must match starters[i], so the table's order is the order the
    // resources are listed in.
    ASSERT_EQ (EkkoraStarter::namedResourceListSize, 20);

    for (int i = 0; i < 20; ++i)
    {
        EXPECT_STREQ (EkkoraStarter::namedResourceList[i], starters[i].resource);
        EXPECT_STREQ (EkkoraStarter::originalFilenames[i], starters[i].fileName);
    }
}

TEST (StarterResources, UnknownOrMissingNamesGiveNothing)
{
    // A wrong case, a missing suffix, the file name in place of the resource name, and the empty
    // string must all miss.
    for (const char* name : { "kitchen", "Kitchen_ekkora", "kitchen.ekkora", "" })
    {
        // size starts at 123 so the check proves a failed lookup resets it to 0.
        int size = 123;
        EXPECT_EQ (EkkoraStarter::getNamedResource (name, size), nullptr) << name;
        EXPECT_EQ (size, 0) << name;
    }

    int size = 123;
    EXPECT_EQ (EkkoraStarter::getNamedResource (nullptr, size), nullptr);
    EXPECT_EQ (size, 0);
}

TEST (StarterResources, EveryRoomParsesToWhatTheListPromises)
{
    // Every room is expected at 32 kHz; tap times and audio lengths below are converted with this
    // rate.
    constexpr double rate = 32000.0;

    for (const auto& starter : starters)
    {
        SCOPED_TRACE (starter.fileName);
        EkkoraData room;
        juce::String error;
        ASSERT_TRUE (parseEkkora (resourceBytes (starter.resource), room, error)) << error;

        EXPECT_EQ (room.name, starter.name);
        EXPECT_EQ (room.type, starter.type);
        EXPECT_EQ (room.kind, starter.kind);
        EXPECT_TRUE (room.starter);
        EXPECT_EQ (room.grade, "A");
        EXPECT_EQ (room.creator, "ekkora");
        EXPECT_FALSE (room.credit.isEmpty());
        EXPECT_EQ (room.audio.getNumChannels(), 1);
        EXPECT_EQ (room.sampleRate, rate);
        // For example, Auditorium at 1.35 s should hold about 43200 samples; the 0.01 s tolerance
        // allows about 320 samples either way.
        EXPECT_NEAR (room.audio.getNumSamples() / rate, starter.seconds, 0.01);
        EXPECT_GT (room.rt60Mid, 0.05);
        EXPECT_LT (room.rt60Mid, 3.0);

        ASSERT_GE (room.taps.size(), 2u);
        ASSERT_LE (room.taps.size(), 4u);
        double strongest = 0.0;

        for (size_t i = 0; i < room.taps.size(); ++i)
        {
            // A tap time in seconds times the rate must be a whole sample count; for example,
            // 0.0125 s is exactly 400 samples.
            const auto samples = room.taps[i].first * rate;
            EXPECT_NEAR (samples, std::round (samples), 0.01) << "tap " << i;
            EXPECT_GT (room.taps[i].second, 0.0);
            EXPECT_LE (room.taps[i].second, 1.0);
            strongest = std::max (strongest, room.taps[i].second);

            if (i > 0)
            {
                // Tap times must rise strictly, so two taps never share a time.
                EXPECT_GT (room.taps[i].first, room.taps[i - 1].first);
            }
        }

        // Tap gains are scaled so that the loudest one is exactly 1.0.
        EXPECT_EQ (strongest, 1.0);

        ASSERT_EQ (room.tone.size(), 114u);

        for (size_t k = 0; k < room.tone.size(); ++k)
        {
            // The 114 tone points sit a semitone apart from 20 Hz: k = 12 gives 40 Hz and k = 113
            // gives about 13668 Hz, matched to a relative 1e-5.
            EXPECT_NEAR (room.tone[k].first, 20.0 * std::pow (2.0, k / 12.0), 1e-5 * room.tone[k].first);
            EXPECT_GT (room.tone[k].second, -45.0);
            EXPECT_LT (room.tone[k].second, 25.0);
        }
    }
}

} // namespace
