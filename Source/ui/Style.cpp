/*
 * Draws the shared look from a few primitives: one three-stop accent gradient feeds the focus
 * ring, glass panels layer a clamped white fill, sheen and rim, and the embedded art is decoded
 * once into function-local statics and shrunk by repeated halving when drawn small.
 */
#include "Style.h"

#include "Typefaces.h"

#include <EkkoraArt.h>

namespace ek
{
namespace
{
// Clamps to 0..1 so a large intensity saturates instead of overflowing: at intensity 4 the rim's
// 0.30 becomes 1.2 and is drawn at 1.
juce::Colour whiteAt (float alpha)
{
    return juce::Colours::white.withAlpha (juce::jlimit (0.0f, 1.0f, alpha));
}

juce::Image decode (const char* data, int size)
{
    return juce::ImageCache::getFromMemory (data, size);
}
} // namespace

juce::ColourGradient accentGradient (juce::Point<float> from, juce::Point<float> to, float alphaFactor)
{
    // A linear gradient with violet at 0, magenta at the midpoint and orange at 1; each stop keeps
    // its own alpha times alphaFactor.
    juce::ColourGradient gradient (violet.withMultipliedAlpha (alphaFactor), from,
                                   orange.withMultipliedAlpha (alphaFactor), to, false);
    gradient.addColour (0.5, magenta.withMultipliedAlpha (alphaFactor));
    return gradient;
}

juce::Font text (float size, bool bold)
{
    return styledFont (bold ? "Demi Bold" : "Medium", size);
}

juce::Font display (float size)
{
    // Sizes above 20 shrink by a fifth, the rest by a tenth: 30 gives 24, 20 gives 18.
    return styledFont ("Bold", size > 20.0f ? size * 0.8f : size * 0.9f);
}

void glassPanel (juce::Graphics& g, juce::Rectangle<float> r, float radius, float intensity)
{
    g.setColour (whiteAt (0.055f * intensity));
    g.fillRoundedRectangle (r, radius);

    // The sheen stops 60 px down, so tall panels stay clear below their heading.
    const auto sheenEnd = r.getY() + juce::jmin (r.getHeight() / 2.0f, 60.0f);
    g.setGradientFill (juce::ColourGradient (whiteAt (0.07f * intensity), r.getX(), r.getY(),
                                             juce::Colours::transparentWhite, r.getX(), sheenEnd, false));
    g.fillRoundedRectangle (r, radius);

    juce::ColourGradient rim (whiteAt (0.30f * intensity), r.getTopLeft(),
                              whiteAt (0.06f * intensity), r.getBottomRight(), false);
    rim.addColour (0.75, whiteAt (0.14f * intensity));
    g.setGradientFill (rim);
    g.drawRoundedRectangle (r.reduced (0.5f), radius, 1.0f);
}

void focusRing (juce::Graphics& g, juce::Rectangle<float> r, float cornerSize)
{
    const auto across = [r] (float alphaFactor)
    { return accentGradient ({ r.getX(), r.getCentreY() }, { r.getRight(), r.getCentreY() }, alphaFactor); };

    g.setGradientFill (across (0.35f));
    // Strokes are centred on the outline, so the 5 px glow reaches 2.5 px beyond r and the 2 px
    // line lies over its middle.
    g.drawRoundedRectangle (r, cornerSize, 5.0f);
    g.setGradientFill (across (1.0f));
    g.drawRoundedRectangle (r, cornerSize, 2.0f);
}

const juce::Image& backdrop()
{
    static const juce::Image image = decode (EkkoraArt::aurora_jpg, EkkoraArt::aurora_jpgSize);
    return image;
}

juce::Image downscaled (const juce::Image& image, int width, int height)
{
    if (! image.isValid() || width <= 0 || height <= 0)
        return {};

    auto result = image;
    // Halves while both sides stay at least twice the target: 2000x1000 to 400x200 goes 1000x500,
    // 500x250, then one final step to 400x200.
    while (result.getWidth() >= 2 * width && result.getHeight() >= 2 * height)
        result = result.rescaled (result.getWidth() / 2, result.getHeight() / 2, juce::Graphics::highResamplingQuality);

    // Also enlarges when the target exceeds the image, since the loop then does not run.
    if (result.getWidth() != width || result.getHeight() != height)
        result = result.rescaled (width, height, juce::Graphics::highResamplingQuality);

    return result;
}

const juce::Image& wordmark()
{
    static const juce::Image image = decode (EkkoraArt::wordmark_png, EkkoraArt::wordmark_pngSize);
    return image;
}
} // namespace ek
