/*
 * Checks how the support, library and starter folders are resolved from the EKKORA_SUPPORT_DIR
 * environment variable. The fixture records the variable's earlier value in SetUp and restores or
 * unsets it in TearDown, so no test leaves a value for the next. It uses POSIX setenv and
 * unsetenv.
 */
#include "common/TempFolder.h"
#include "rooms/SupportFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

namespace
{
// Sets EKKORA_SUPPORT_DIR for one test and puts back whatever was there before.
class SupportDirVariable : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A null pointer from getenv means the variable was unset; original then stays empty and
        // TearDown unsets it.
        if (const char* value = std::getenv ("EKKORA_SUPPORT_DIR"))
            original = value;
    }

    void TearDown() override
    {
        if (original.has_value())
            setenv ("EKKORA_SUPPORT_DIR", original->c_str(), 1);
        else
            unsetenv ("EKKORA_SUPPORT_DIR");
    }

    static void set (const juce::String& value) { setenv ("EKKORA_SUPPORT_DIR", value.toRawUTF8(), 1); }

    static juce::File platformDefault()
    {
        return juce::File::getSpecialLocation (juce::File::userApplicationDataDirectory)
            .getChildFile ("Application Support/Quenwick Multimedia/Ekkora");
    }

private:
    // The value is copied into a std::string because the pointer getenv returns may not survive
    // later setenv calls.
    std::optional<std::string> original;
};
} // namespace

TEST_F (SupportDirVariable, AnAbsolutePathIsTheSupportFolderAndNothingIsCreated)
{
    const auto parent = makeUniqueTempFolder ("ekkora-support");
    const auto folder = parent.getChildFile ("support");
    // The path is set but never created; the test then checks that resolving the three folders
    // leaves it absent.
    set (folder.getFullPathName());

    EXPECT_EQ (ekkoraSupportFolder(), folder);
    EXPECT_EQ (ekkoraLibraryFolder(), folder.getChildFile ("Library"));
    EXPECT_EQ (ekkoraStarterSpacesFolder(), folder.getChildFile ("Library").getChildFile ("Starter Spaces"));
    EXPECT_FALSE (folder.exists());
    parent.deleteRecursively();
}

TEST_F (SupportDirVariable, ARelativePathIsTakenFromTheWorkingFolder)
{
    // A relative value is resolved against the current working directory, not against the
    // application data folder.
    set ("some/support");
    EXPECT_EQ (ekkoraSupportFolder(), juce::File::getCurrentWorkingDirectory().getChildFile ("some/support"));
}

TEST_F (SupportDirVariable, UnsetOrEmptyMeansThePlatformsApplicationDataFolder)
{
    unsetenv ("EKKORA_SUPPORT_DIR");
    EXPECT_EQ (ekkoraSupportFolder(), platformDefault());

    // An empty value falls back to the platform default, the same as an unset one.
    set ("");
    EXPECT_EQ (ekkoraSupportFolder(), platformDefault());
    EXPECT_EQ (ekkoraLibraryFolder(), platformDefault().getChildFile ("Library"));
}
