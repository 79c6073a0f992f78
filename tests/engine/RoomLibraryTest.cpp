/*
 * Checks the on-disk room library that each EkkoraProcessor constructor sets up. The library
 * folder must sit under the support folder. The starter spaces are written only when their folder
 * is missing. The second test loads every starter through loadFile and checks the mode, path,
 * starter flag and published view that follow.
 */
#include "PluginProcessor.h"
#include "rooms/EkkoraData.h"
#include "rooms/SupportFolder.h"

#include <gtest/gtest.h>

namespace
{
// Counts only *.ekkora files directly in the starter folder, so other files there don't change the
// expected 20.
int starterCount()
{
    return ekkoraStarterSpacesFolder().getNumberOfChildFiles (juce::File::findFiles, "*.ekkora");
}
} // namespace

TEST (RoomLibrary, EveryNewProcessorMakesTheLibraryAndWritesTheStartersOnlyWhileTheirFolderIsMissing)
{
    const auto library = ekkoraLibraryFolder();
    library.deleteRecursively();
    ASSERT_FALSE (library.exists());

    {
        EkkoraProcessor processor;
        EXPECT_TRUE (library.isDirectory());
        EXPECT_EQ (library.getParentDirectory(), ekkoraSupportFolder());
        EXPECT_EQ (starterCount(), 20);
    }

    // Removing one starter leaves its folder in place, so the next processor must not rewrite
    // anything and the count stays at 19.
    ASSERT_TRUE (ekkoraStarterSpacesFolder().getChildFile ("kitchen.ekkora").deleteFile());
    {
        EkkoraProcessor processor;
        EXPECT_EQ (starterCount(), 19) << "a starter the user deleted stays deleted";
    }

    ASSERT_TRUE (ekkoraStarterSpacesFolder().deleteRecursively());
    {
        EkkoraProcessor processor;
        EXPECT_EQ (starterCount(), 20);
    }
}

TEST (RoomLibrary, EveryStarterLoadsAndSetsTheModeItWasMadeFor)
{
    EkkoraProcessor processor;
    const auto starters = ekkoraStarterSpacesFolder().findChildFiles (juce::File::findFiles, false, "*.ekkora");
    ASSERT_EQ (starters.size(), 20);

    for (const auto& file : starters)
    {
        juce::String error;
        ASSERT_TRUE (processor.loadFile (file, error)) << file.getFileName() << ": " << error;

        const auto& type = processor.room->type;
        // Type is matched case-sensitively: "delay" gives mode 1, "eq" gives 2, and any other type
        // gives 0.
        const int mode = type == "delay" ? 1 : (type == "eq" ? 2 : 0);
        EXPECT_EQ (juce::roundToInt (processor.apvts.getRawParameterValue ("mode")->load()), mode) << file.getFileName();
        EXPECT_EQ (processor.roomFile, file.getFullPathName());
        EXPECT_TRUE (processor.room->starter) << file.getFileName();
        EXPECT_FALSE (processor.view.name.isEmpty()) << file.getFileName();
        EXPECT_EQ (processor.view.decayCurve.size(), 300u) << file.getFileName();
    }
}
