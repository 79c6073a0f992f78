/*
 * Command-line entry for the art generator. Given exactly the arguments art and a folder, it
 * resolves the folder against the working directory and creates it. It then writes the backdrop as
 * a top-quality JPEG and the wordmark as a PNG, printing each path and size. It returns 0 on
 * success, 1 on a failed write and 2 on bad usage.
 */
#include "ArtGen.h"

#include <iostream>

namespace
{
bool writeImage (const juce::Image& image, const juce::File& file, juce::ImageFileFormat& format)
{
    // FileOutputStream writes at the end of an existing file, so the old file is removed first.
    file.deleteFile();
    juce::FileOutputStream out (file);

    if (! out.openedOk() || ! format.writeImageToStream (image, out))
    {
        std::cerr << "Could not write " << file.getFullPathName() << "\n";
        return false;
    }

    std::cout << file.getFullPathName() << ": " << image.getWidth() << " x " << image.getHeight() << "\n";
    return true;
}

bool writeArt (const juce::File& folder)
{
    folder.createDirectory();

    juce::JPEGImageFormat jpeg;
    jpeg.setQuality (1.0f);
    juce::PNGImageFormat png;

    // The && skips the wordmark once the backdrop fails to write.
    return writeImage (renderBackdrop(), folder.getChildFile ("aurora.jpg"), jpeg)
        && writeImage (renderWordmark(), folder.getChildFile ("wordmark.png"), png);
}

int usage()
{
    std::cerr << "usage: ekkora_artgen art <folder>\n";
    return 2;
}
} // namespace

juce::uint8 toSrgbByte (float linear, float dither)
{
    const auto x = juce::jlimit (0.0f, 1.0f, linear);
    // This is the standard sRGB transfer curve: linear below 0.0031308, a 1/2.4 power above.
    const auto srgb = x <= 0.0031308f ? 12.92f * x : 1.055f * std::pow (x, 1.0f / 2.4f) - 0.055f;
    // Adding 0.5 before floor rounds to the nearest step, and the dither moves that threshold. The
    // result is clamped to 0..255.
    return (juce::uint8) juce::jlimit (0, 255, (int) std::floor (srgb * 255.0f + 0.5f + dither));
}

int main (int argc, char* argv[])
{
    if (argc != 3)
        return usage();

    // The framework is initialised before any image or font work and lives until main returns.
    const juce::ScopedJuceInitialiser_GUI juce;
    const juce::String command (argv[1]);
    const auto target = juce::File::getCurrentWorkingDirectory().getChildFile (argv[2]);

    if (command == "art")
        return writeArt (target) ? 0 : 1;
    return usage();
}
