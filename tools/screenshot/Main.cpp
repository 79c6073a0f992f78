/*
 * Command-line entry for screenshots. It parses the arguments and renders either an overlay panel
 * or the editor for the request, then writes the image as a PNG. Exit code 2 means bad arguments,
 * 1 a failed render or write, and 0 success.
 */
#include "PanelSnapshot.h"
#include "ScreenshotOptions.h"

#include <iostream>

namespace
{
bool writePng (const juce::Image& image, const juce::File& output)
{
    // Any existing file is deleted first, because a JUCE FileOutputStream on an existing file
    // appends to it.
    output.deleteFile();
    juce::FileOutputStream stream (output);
    juce::PNGImageFormat png;
    return stream.openedOk() && png.writeImageToStream (image, stream);
}

// The panel pictured in its state with sample content; the service is never asked anything.
juce::Image renderPanel (const juce::String& panel)
{
    const juce::SharedResourcePointer<LinkService> service;
    const auto state = panel.fromFirstOccurrenceOf (":", false, false);

    // The panel text was already checked by parseScreenshotOptions, so the optional dereferenced
    // here holds a value. Anything not starting with "link:" is a community panel.
    if (panel.startsWith ("link:"))
        return renderLinkPanel (*service, *linkPanelStateNamed (state));

    return renderCommunityPanel (*service, *communityPanelStateNamed (state));
}

int run (const juce::StringArray& arguments)
{
    ScreenshotOptions options;
    juce::String error;

    if (! parseScreenshotOptions (arguments, options, error))
    {
        std::cerr << error << "\n" << screenshotUsage << std::endl;
        return 2;
    }

    juce::Image image;

    if (options.panel.isNotEmpty())
        image = renderPanel (options.panel);
    else if (! renderSnapshot (options.request, image, error))
    {
        std::cerr << error << std::endl;
        return 1;
    }

    if (! writePng (image, options.output))
    {
        std::cerr << "Couldn't write " << options.output.getFullPathName() << "." << std::endl;
        return 1;
    }

    return 0;
}
} // namespace

int main (int argc, char* argv[])
{
    // Lives for the whole run, so components can be made and painted without an application loop.
    const juce::ScopedJuceInitialiser_GUI framework;
    juce::StringArray arguments;

    for (int i = 1; i < argc; ++i)
        arguments.add (juce::String::fromUTF8 (argv[i]));

    return run (arguments);
}
