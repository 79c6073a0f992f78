#include <gtest/gtest.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdlib>

namespace
{
// Every processor and editor made here works in a throw-away support folder; components, fonts and
// timers need the framework running, but painting goes to software images, so no display is needed.
class EditorTestEnvironment : public ::testing::Environment
{
public:
    void SetUp() override
    {
        supportFolder = juce::File::getSpecialLocation (juce::File::tempDirectory)
                            .getNonexistentChildFile ("ekkora-editor-tests", {}, false);
        supportFolder.createDirectory();
        setenv ("EKKORA_SUPPORT_DIR", supportFolder.getFullPathName().toRawUTF8(), 1);
        juceInit = std::make_unique<juce::ScopedJuceInitialiser_GUI>();
    }

    void TearDown() override
    {
        juceInit.reset();
        supportFolder.deleteRecursively();
    }

private:
    juce::File supportFolder;
    std::unique_ptr<juce::ScopedJuceInitialiser_GUI> juceInit;
};

const auto* const environment = ::testing::AddGlobalTestEnvironment (new EditorTestEnvironment());
} // namespace
