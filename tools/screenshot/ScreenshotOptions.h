#pragma once

#include "EditorSnapshot.h"

struct ScreenshotOptions
{
    juce::File output;
    SnapshotRequest request;
    // "link:<state>" or "community:<state>": that overlay panel alone, with sample content,
    // instead of the window.
    juce::String panel;
};

// Reads: <out.png> [--room <file or library room>] [--mode reverb|delay|eq] [--set id=value]...
//        [--state normal|empty|drop] [--panel link:<state>|community:<state>]. On failure error
// holds one sentence.
bool parseScreenshotOptions (const juce::StringArray& arguments, ScreenshotOptions& options, juce::String& error);

extern const char* const screenshotUsage;
