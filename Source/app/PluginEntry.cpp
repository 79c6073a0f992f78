#include "PluginProcessor.h"

// The framework's plug-in factory: the standalone wrapper and every plug-in format create the
// processor through this one function.
juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    return new EkkoraProcessor();
}
