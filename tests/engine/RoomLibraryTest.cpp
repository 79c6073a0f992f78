#include "PluginProcessor.h"
#include "rooms/SupportFolder.h"

#include <gtest/gtest.h>

TEST (RoomLibrary, EveryNewProcessorMakesSureTheLibraryFolderExists)
{
    const auto library = ekkoraLibraryFolder();
    library.deleteRecursively();
    ASSERT_FALSE (library.exists());

    EkkoraProcessor processor;
    EXPECT_TRUE (library.isDirectory());
    EXPECT_EQ (library.getParentDirectory(), ekkoraSupportFolder());
}
