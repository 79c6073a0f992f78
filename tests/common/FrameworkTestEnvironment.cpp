#include "common/TempFolder.h"

#include <gtest/gtest.h>
#include <juce_events/juce_events.h>

#include <cstdlib>

namespace
{
// Every test program that links the program library runs with the framework started (timers,
// components and fonts need it; painting goes to software images, so no display is needed) and with
// a throw-away support folder, so that no processor made by a test writes into the user's Library.
class FrameworkTestEnvironment : public ::testing::Environment
{
public:
    void SetUp() override
    {
        supportFolder = makeUniqueTempFolder ("ekkora-tests");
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

const auto* const environment = ::testing::AddGlobalTestEnvironment (new FrameworkTestEnvironment());
} // namespace
