#pragma once

// In the application, the framework's own windows (the title bar and Options menu, the audio settings
// dialog, alerts, the file chooser) take the application's look instead of the framework's grey, by
// making it the default look: what they do stays the wrapper's own. Inside a host the windows are the
// host's and the default look is left alone. The look is taken back at the framework's shutdown, after
// the last window has gone. Message thread only; calling it again does nothing.
void useApplicationLookInFrameworkWindows();
