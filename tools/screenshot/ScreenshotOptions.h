#pragma once

#include "EditorSnapshot.h"

struct ScreenshotOptions
{
    juce::File output;
    SnapshotRequest request;
};

// Reads: <out.png> [--room <file or library room>] [--mode reverb|delay|eq] [--set id=value]...
//        [--state normal|empty|drop]. On failure error holds one sentence.
bool parseScreenshotOptions (const juce::StringArray& arguments, ScreenshotOptions& options, juce::String& error);

extern const char* const screenshotUsage;
