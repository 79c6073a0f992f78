/*
 * Supplies fonts of the preferred typeface, falling back to faces embedded in the binary: the
 * platform's font list is checked once, the three embedded faces are loaded together on first
 * need, and a missing style or failed load falls back to a lookup by name.
 */
#include "Typefaces.h"

#include "JuceCompat.h"

#include <EkkoraArt.h>

namespace ek
{
namespace
{
juce::Typeface::Ptr loadEmbedded (const char* data, int size)
{
    auto face = juce::Typeface::createSystemTypefaceFor (data, (size_t) size);
    // A face that fails to load or has no name counts as missing, so fallbackTypeface returns null
    // for it.
    return face != nullptr && face->getName().isNotEmpty() ? face : nullptr;
}

struct EmbeddedFaces
{
    juce::Typeface::Ptr medium   = loadEmbedded (EkkoraArt::InterMedium_otf, EkkoraArt::InterMedium_otfSize);
    juce::Typeface::Ptr semiBold = loadEmbedded (EkkoraArt::InterSemiBold_otf, EkkoraArt::InterSemiBold_otfSize);
    juce::Typeface::Ptr bold     = loadEmbedded (EkkoraArt::InterBold_otf, EkkoraArt::InterBold_otfSize);
};

const EmbeddedFaces& embeddedFaces()
{
    static const EmbeddedFaces faces;
    return faces;
}
} // namespace

bool platformHasTypeface (const juce::String& family)
{
    return juce::Font::findAllTypefaceNames().contains (family);
}

juce::Typeface::Ptr fallbackTypeface (const juce::String& style)
{
    const auto& faces = embeddedFaces();

    if (style == "Medium")    return faces.medium;
    if (style == "Demi Bold") return faces.semiBold;
    if (style == "Bold")      return faces.bold;
    return nullptr;
}

juce::Font styledFont (const juce::String& style, float height)
{
    // Scanning the platform's fonts is slow, and the answer cannot change while the program runs.
    static const bool platformHasPreferred = platformHasTypeface (preferredTypeface);

    if (! platformHasPreferred)
        if (auto face = fallbackTypeface (style))
            return compat::makeFont (face, height);

    return compat::makeFont (preferredTypeface, style, height);
}
} // namespace ek
