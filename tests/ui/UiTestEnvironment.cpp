#include <gtest/gtest.h>
#include <juce_gui_basics/juce_gui_basics.h>

namespace
{
// Fonts, images and components need the framework running; drawing goes to software images, so no
// display is needed.
class UiTestEnvironment : public ::testing::Environment
{
public:
    void SetUp() override { juceInit = std::make_unique<juce::ScopedJuceInitialiser_GUI>(); }
    void TearDown() override { juceInit.reset(); }

private:
    std::unique_ptr<juce::ScopedJuceInitialiser_GUI> juceInit;
};

const auto* const environment = ::testing::AddGlobalTestEnvironment (new UiTestEnvironment());
} // namespace
