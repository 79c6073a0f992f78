#pragma once

#include <juce_core/juce_core.h>

// Opens a folder in the system's file manager (a file's own folder when given a file), as
// juce::File::revealToUser does. On Linux the framework starts the opener from a child process that it
// never waits for, so each use left a defunct process behind until the program ended; here the opener
// runs in a grandchild that the system adopts, and the short-lived child is waited for at once.
// Any thread; returns as soon as the opener has been started.
void revealFolder (const juce::File& folder);
