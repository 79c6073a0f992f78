/*
 * Resolves the program's folders as a chain: the library sits inside the support folder, and the
 * starters sit inside the library. Setting EKKORA_SUPPORT_DIR therefore moves all three.
 */
#include "SupportFolder.h"

juce::File ekkoraSupportFolder()
{
    const auto configured = juce::SystemStats::getEnvironmentVariable ("EKKORA_SUPPORT_DIR", {});

    // A relative value is resolved against the current working directory; an absolute value stands
    // on its own, as getChildFile treats it.
    if (configured.isNotEmpty())
        return juce::File::getCurrentWorkingDirectory().getChildFile (configured);

    return juce::File::getSpecialLocation (juce::File::userApplicationDataDirectory)
        .getChildFile ("Application Support")
        .getChildFile ("Quenwick Multimedia")
        .getChildFile ("Ekkora");
}

juce::File ekkoraLibraryFolder()
{
    return ekkoraSupportFolder().getChildFile ("Library");
}

juce::File ekkoraStarterSpacesFolder()
{
    return ekkoraLibraryFolder().getChildFile ("Starter Spaces");
}
