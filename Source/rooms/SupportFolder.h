#pragma once

#include <juce_core/juce_core.h>

// The one folder for the program's own files: EKKORA_SUPPORT_DIR when it is set and not empty,
// otherwise "Application Support/Quenwick Multimedia/Ekkora" in the user's application-data folder.
// Nothing is created; whoever writes into a folder creates it. Any thread.
juce::File ekkoraSupportFolder();

// The room library inside the support folder. Any thread.
juce::File ekkoraLibraryFolder();

// The starter rooms' folder inside the library. Any thread.
juce::File ekkoraStarterSpacesFolder();
