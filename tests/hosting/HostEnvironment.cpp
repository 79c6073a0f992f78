#include "HostedPlugin.h"

#include "common/TempFolder.h"

#include <gtest/gtest.h>

namespace
{
// The test program is a host: its main thread is the host's message thread, HOME is a folder of its
// own (JUCE's LV2 hosting looks in ~/.lv2) and the plug-ins write their starter rooms into a throw-away
// support folder. The plug-ins start their own message threads when they load.
class HostEnvironment : public ::testing::Environment
{
public:
    void SetUp() override
    {
        home = makeUniqueTempFolder ("ekkora-host");
        hosting::prepareHostFolders (home);
        juceInit = std::make_unique<juce::ScopedJuceInitialiser_GUI>();
    }

    void TearDown() override
    {
        juceInit.reset();
        home.deleteRecursively();
    }

private:
    juce::File home;
    std::unique_ptr<juce::ScopedJuceInitialiser_GUI> juceInit;
};

const auto* const environment = ::testing::AddGlobalTestEnvironment (new HostEnvironment());
} // namespace
