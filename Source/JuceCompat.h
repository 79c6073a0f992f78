#pragma once

// The one place that papers over the differences between the JUCE release this code was written
// for and the JUCE 7.0.5 that Debian ships. Everything else includes this instead of spelling a
// version-specific API.

#include <juce_core/juce_core.h>
