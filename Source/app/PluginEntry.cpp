#include "FrameworkWindowsLook.h"
#include "PluginProcessor.h"

// The framework's plug-in factory: the standalone wrapper and every plug-in format create the
// processor through this one function. The application's wrapper calls it before it shows its window,
// which takes the new look at once.
juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    useApplicationLookInFrameworkWindows();
    return new EkkoraProcessor();
}
