#include "ArtGen.h"

#include "ui/Style.h"

namespace
{
constexpr int width = 1678;
constexpr int height = 444;
constexpr float margin = 44.0f;

// Monoline geometric lowercase, drawn as centre lines and stroked with round ends. All sizes follow
// from the stroke and the bowl radius.
constexpr float stroke = 48.0f;
constexpr float bowl = 92.0f;                  // centre-line radius of e, o, a
constexpr float centreY = 0.0f;
constexpr float xTop = centreY - bowl;
constexpr float baseline = centreY + bowl;
constexpr float ascender = xTop - 1.1f * bowl;
constexpr float pi = juce::MathConstants<float>::pi;

enum class Side { straight, round, open };

struct Letter
{
    juce::Path centreLines;
    Side left, right;
};

juce::Path circle (float cx)
{
    juce::Path p;
    p.addEllipse (cx - bowl, centreY - bowl, 2.0f * bowl, 2.0f * bowl);
    return p;
}

juce::Path line (float x1, float y1, float x2, float y2)
{
    juce::Path p;
    p.startNewSubPath (x1, y1);
    p.lineTo (x2, y2);
    return p;
}

Letter letterE()
{
    // Bar and bowl are one stroke, so the corner where they meet is a smooth curve.
    juce::Path p = line (-bowl, centreY, bowl, centreY);
    p.addCentredArc (0.0f, centreY, bowl, bowl, 0.0f, 0.5f * pi, -1.2f * pi, false);
    return { p, Side::round, Side::round };
}

Letter letterK()
{
    constexpr float reach = 1.42f * bowl;
    const juce::Point<float> join (0.0f, centreY + 0.22f * bowl);
    const juce::Point<float> armEnd (reach, xTop);
    const auto legStart = join + (armEnd - join) * 0.42f;

    juce::Path p = line (0.0f, ascender, 0.0f, baseline);
    p.addPath (line (armEnd.x, armEnd.y, join.x, join.y));
    p.addPath (line (legStart.x, legStart.y, reach, baseline));
    return { p, Side::straight, Side::open };
}

Letter letterO() { return { circle (0.0f), Side::round, Side::round }; }

Letter letterR()
{
    juce::Path p = line (0.0f, xTop, 0.0f, baseline);
    p.addCentredArc (bowl, centreY, bowl, bowl, 0.0f, -0.5f * pi, 0.16f * pi, true);
    return { p, Side::straight, Side::open };
}

Letter letterA()
{
    juce::Path p = circle (0.0f);
    p.addPath (line (bowl, xTop, bowl, baseline));
    return { p, Side::round, Side::straight };
}

// Optical spacing: round and open sides sit closer than straight ones, so the gaps look even.
float bearing (Side side)
{
    switch (side)
    {
        case Side::straight: return 0.80f * stroke;
        case Side::round:    return 0.60f * stroke;
        case Side::open:     return 0.22f * stroke;
    }
    return 0.0f;
}

juce::Path outline (const juce::Path& centreLines)
{
    juce::Path out;
    juce::PathStrokeType (stroke, juce::PathStrokeType::curved, juce::PathStrokeType::rounded)
        .createStrokedPath (out, centreLines, {}, 8.0f);  // fine flattening: the outline is scaled up later
    return out;
}

juce::Path setWord()
{
    const Letter letters[] = { letterE(), letterK(), letterK(), letterO(), letterR(), letterA() };
    juce::Path word;
    float penX = 0.0f;
    const Letter* previous = nullptr;

    for (const auto& letter : letters)
    {
        auto shape = outline (letter.centreLines);
        const auto bounds = shape.getBounds();
        const auto gap = previous == nullptr ? 0.0f : bearing (previous->right) + bearing (letter.left);
        shape.applyTransform (juce::AffineTransform::translation (penX + gap - bounds.getX(), 0.0f));
        penX += gap + bounds.getWidth();
        word.addPath (shape);
        previous = &letter;
    }

    return word;
}

juce::Path fittedWord()
{
    auto word = setWord();
    const juce::Rectangle<float> area (margin, margin, (float) width - 2.0f * margin, (float) height - 2.0f * margin);
    word.applyTransform (word.getTransformToScaleToFit (area, true, juce::Justification::centred));
    return word;
}

// A soft bloom: blurred at a quarter of the size, where a small kernel does the work of a large one.
juce::Image bloomOf (const juce::Image& source, float radius)
{
    const int w = source.getWidth() / 4, h = source.getHeight() / 4;
    auto small = source.rescaled (w, h, juce::Graphics::highResamplingQuality);
    juce::Image blurred (juce::Image::ARGB, w, h, true);
    juce::ImageConvolutionKernel kernel ((int) (radius / 4.0f) * 2 + 1);
    kernel.createGaussianBlur (radius / 4.0f);
    kernel.applyToImage (blurred, small, blurred.getBounds());
    return blurred.rescaled (source.getWidth(), source.getHeight(), juce::Graphics::highResamplingQuality);
}
} // namespace

juce::Image renderWordmark()
{
    const auto word = fittedWord();
    const auto bounds = word.getBounds();

    juce::Image letters (juce::Image::ARGB, width, height, true);
    {
        juce::Graphics g (letters);
        g.setGradientFill (ek::accentGradient (bounds.getTopLeft(), bounds.getTopRight()));
        g.fillPath (word);

        // A faint light from above gives the flat gradient some body.
        g.setGradientFill (juce::ColourGradient (juce::Colours::white.withAlpha (0.22f), 0.0f, bounds.getY(),
                                                 juce::Colours::transparentWhite, 0.0f, bounds.getCentreY(), false));
        g.reduceClipRegion (word);
        g.fillAll();
    }

    juce::Image image (juce::Image::ARGB, width, height, true);
    juce::Graphics g (image);
    g.setOpacity (0.45f);
    g.drawImageAt (bloomOf (letters, 28.0f), 0, 0);
    g.setOpacity (1.0f);
    g.drawImageAt (letters, 0, 0);
    return image;
}
