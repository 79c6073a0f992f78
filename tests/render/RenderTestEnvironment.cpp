#include <gtest/gtest.h>
#include <juce_events/juce_events.h>

#include <cstdlib>

namespace
{
// Each processor writes its Library into the support folder, so the tests give it a throw-away one;
// the processor's timer needs a message manager.
class RenderTestEnvironment : public ::testing::Environment
{
public:
    void SetUp() override
    {
        supportFolder = juce::File::getSpecialLocation (juce::File::tempDirectory)
                            .getNonexistentChildFile ("ekkora-render-tests", {}, false);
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

const auto* const environment = ::testing::AddGlobalTestEnvironment (new RenderTestEnvironment());
} // namespace
