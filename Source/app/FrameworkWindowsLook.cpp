#include "FrameworkWindowsLook.h"

#include "ui/FrameworkWindowLook.h"

namespace
{
// Lives until the framework deletes what it keeps until shutdown: after the application's windows,
// before the desktop that holds the default look.
class InstalledLook : public juce::DeletedAtShutdown
{
public:
    InstalledLook() { juce::LookAndFeel::setDefaultLookAndFeel (&look); }

    ~InstalledLook() override
    {
        if (&juce::LookAndFeel::getDefaultLookAndFeel() == &look)
            juce::LookAndFeel::setDefaultLookAndFeel (nullptr);
    }

private:
    FrameworkWindowLook look;
};
} // namespace

void useApplicationLookInFrameworkWindows()
{
    static bool installed = false;

    if (installed || ! juce::JUCEApplicationBase::isStandaloneApp())
        return;

    installed = true;
    new InstalledLook();
}
