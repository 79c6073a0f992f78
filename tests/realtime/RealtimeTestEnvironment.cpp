#include <gtest/gtest.h>
#include <juce_events/juce_events.h>

#include <cstdlib>

namespace
{
// The processors made here write their Library into a throw-away support folder, and the timers they
// start need a message manager.
class RealtimeTestEnvironment : public ::testing::Environment
{
public:
    void SetUp() override
    {
        supportFolder = juce::File::getSpecialLocation (juce::File::tempDirectory)
                            .getNonexistentChildFile ("ekkora-realtime-tests", {}, false);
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

const auto* const environment = ::testing::AddGlobalTestEnvironment (new RealtimeTestEnvironment());
} // namespace
