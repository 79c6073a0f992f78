/*
 * Paints the editor's own surfaces under and over its child components. Underneath are the
 * backdrop, the header with the room-name pill and mode chip, the library panel frame with its
 * entry count, and the footer status line. The backdrop layers and the wordmark are rendered into
 * backdropCache at the physical pixel scale and rebuilt only when that pixel size changes;
 * everything else is drawn fresh on each paint. A drop overlay covers the children while a drag
 * hovers. The header and footer text come from display.view, so they describe the same room the
 * Display shows.
 */
#include "PluginEditor.h"

#include "PluginProcessor.h"
#include "ui/Style.h"

namespace
{
struct Glow
{
    // A glow's centre is a fraction of the editor's width and height, while its radius is in
    // pixels. A centreY of 1.05 puts the centre below the window's bottom edge.
    float centreX, centreY; // fractions of the editor's width and height
    float radius;
    juce::Colour colour;
};

void fillGlow (juce::Graphics& g, juce::Point<float> centre, float radius, juce::Colour colour)
{
    // The radial gradient fades from full colour at the centre to transparent at radius pixels
    // away. The ellipse is exactly that size, so the glow reaches zero at its edge.
    g.setGradientFill (juce::ColourGradient (colour, centre, colour.withAlpha ((juce::uint8) 0),
                                             centre.translated (radius, 0.0f), true));
    g.fillEllipse (juce::Rectangle<float> (radius * 2.0f, radius * 2.0f).withCentre (centre));
}

int roundedWidth (const juce::Font& font, const juce::String& text)
{
    return juce::roundToInt (font.getStringWidthFloat (text));
}
} // namespace

void EkkoraEditor::paint (juce::Graphics& g)
{
    // The backdrop fills the whole editor, so it must be painted first. The other parts are drawn
    // on top of it.
    paintBackdrop (g);
    paintHeader (g);
    paintLibraryFrame (g);
    paintFooter (g);
}

void EkkoraEditor::paintOverChildren (juce::Graphics& g)
{
    // This runs after the children are painted, so the overlay covers the whole editor, library
    // and display included.
    if (dragHover)
        paintDropOverlay (g);
}

void EkkoraEditor::paintBackdrop (juce::Graphics& g)
{
    // The cache is sized in device pixels. A 900 x 600 editor at a scale of 2 gets an 1800 x 1200
    // image.
    const auto scale = g.getInternalContext().getPhysicalPixelScaleFactor();
    const int cacheWidth = juce::roundToInt ((float) getWidth() * scale);
    const int cacheHeight = juce::roundToInt ((float) getHeight() * scale);

    // A zero-sized editor has nothing to paint, and an image needs positive dimensions.
    if (cacheWidth <= 0 || cacheHeight <= 0)
        return;

    // Only a change in pixel size starts a rebuild. Between rebuilds, every paint just copies the
    // image.
    if (backdropCache.getWidth() != cacheWidth || backdropCache.getHeight() != cacheHeight)
    {
        backdropCache = juce::Image (juce::Image::ARGB, cacheWidth, cacheHeight, false, juce::SoftwareImageType());
        juce::Graphics cacheGraphics (backdropCache);
        // The scale transform lets the layers be drawn in logical coordinates while filling every
        // device pixel of the cache.
        cacheGraphics.addTransform (juce::AffineTransform::scale (scale));
        paintBackdropLayers (cacheGraphics, (float) getWidth(), (float) getHeight());
        paintWordmark (cacheGraphics, scale);
    }

    // Drawing at 1 / scale maps each cache pixel onto one device pixel, so the image is not
    // resampled.
    g.drawImageTransformed (backdropCache, juce::AffineTransform::scale (1.0f / scale));
}

// The wordmark sits on the backdrop and changes with nothing but the window, so it is baked into the
// same cache, reduced once to the pixels it covers: a 1678-px logotype drawn straight at 44 px breaks
// into jagged edges.
void EkkoraEditor::paintWordmark (juce::Graphics& g, float scale) const
{
    const auto& image = ek::wordmark();

    if (! image.isValid())
        return;

    // The wordmark is 44 px tall and centred vertically in the header, which is at most 76 px. Its
    // width keeps the image's aspect ratio.
    const int headerHeight = juce::jmin (getHeight(), 76);
    const auto area = juce::Rectangle<float> (18.0f, (float) (headerHeight / 2 - 22),
                                              44.0f * (float) image.getWidth() / (float) image.getHeight(), 44.0f);
    // The image is reduced to the exact device-pixel size of its area. A width of 150 px at scale
    // 2 becomes 300 px.
    const auto reduced = ek::downscaled (image, juce::roundToInt (area.getWidth() * scale),
                                         juce::roundToInt (area.getHeight() * scale));
    g.drawImage (reduced, area, juce::RectanglePlacement::centred);
}

void EkkoraEditor::paintBackdropLayers (juce::Graphics& g, float width, float height)
{
    g.fillAll (ek::night);

    if (const auto& image = ek::backdrop(); image.isValid())
    {
        // Covers the whole editor; whatever reaches past the edges is cut off.
        const auto scale = juce::jmax (width / (float) image.getWidth(), height / (float) image.getHeight());
        const auto offsetX = (width - scale * (float) image.getWidth()) / 2.0f;
        const auto offsetY = (height - scale * (float) image.getHeight()) / 2.0f;
        g.drawImageTransformed (image, juce::AffineTransform::scale (scale).translated (offsetX, offsetY));
    }

    const Glow glows[] = { { 0.82f, 0.12f, 420.0f, ek::violet.withAlpha ((juce::uint8) 0x59) },
                           { 0.18f, 0.75f, 360.0f, ek::magenta.withAlpha ((juce::uint8) 0x2E) },
                           { 0.70f, 1.05f, 340.0f, ek::orange.withAlpha ((juce::uint8) 0x29) } };

    for (const auto& glow : glows)
        fillGlow (g, { glow.centreX * width, glow.centreY * height }, glow.radius, glow.colour);

    // The gradient is more opaque at the top than at the bottom, so the header area is darkened
    // most.
    g.setGradientFill (juce::ColourGradient (ek::night.withAlpha ((juce::uint8) 0x8C), 0.0f, 0.0f,
                                             ek::night.withAlpha ((juce::uint8) 0x26), 0.0f, height, false));
    g.fillAll();
}

void EkkoraEditor::paintHeader (juce::Graphics& g) const
{
    const int headerHeight = juce::jmin (getHeight(), 76);
    // The inner width excludes the 22 px margins on each side. Up to 220 px on the left is kept
    // for the wordmark and up to 230 px on the right for the credit line. A 900 px editor gives
    // 856, 220 and 230.
    const int innerWidth = juce::jmax (getWidth() - 44, 0);
    const int leftWidth = juce::jmin (innerWidth, 220);
    const int rightWidth = juce::jmin (innerWidth - leftWidth, 230);

    g.setColour (ek::dim);
    g.setFont (ek::text (10.5f, true).withExtraKerningFactor (0.2f));
    g.drawText ("BY QUENWICK MULTIMEDIA", 22 + innerWidth - rightWidth, 0, rightWidth, headerHeight,
                juce::Justification::centredRight, true);

    paintRoomPill (g, headerHeight, innerWidth, leftWidth, rightWidth);
}

void EkkoraEditor::paintRoomPill (juce::Graphics& g, int headerHeight, int innerWidth, int leftWidth,
                                  int rightWidth) const
{
    const auto nameFont = ek::text (20.0f, true);
    const auto chipFont = ek::text (12.0f, true);
    const auto name = roomNameText();
    const auto modeLabel = modeLabelText();

    const int nameWidth = juce::jmin (roundedWidth (nameFont, name), 330);
    const int chipWidth = roundedWidth (chipFont, modeLabel) + 24;
    // The pill's width is the name, capped at 330 px, plus the chip, plus 52 px: 20 px of padding
    // at each end and a 12 px gap between them.
    const int pillWidth = nameWidth + chipWidth + 52;
    const int freeWidth = innerWidth - leftWidth - rightWidth - pillWidth;
    // The pill is centred in the space between the two columns. A name of 200 px with a 70 px chip
    // gives a 322 px pill, 84 px of free space and x = 284. If the free space is negative, the
    // pill is shifted left instead of being clamped.
    const juce::Rectangle<int> pill (leftWidth + 22 + freeWidth / 2, (headerHeight - 44) / 2, pillWidth, 44);

    g.setColour (juce::Colours::black.withAlpha ((juce::uint8) 0x4C));
    g.fillRoundedRectangle (pill.toFloat(), 22.0f);
    ek::glassPanel (g, pill.toFloat(), 22.0f, 1.3f);

    g.setColour (ek::fg);
    g.setFont (nameFont);
    // The name box is capped both by the pill's inner width and by the measured name width.
    // drawFittedText squeezes or truncates a long name onto its single line.
    g.drawFittedText (name, pill.getX() + 20, pill.getY(), juce::jmin (juce::jmax (pillWidth - 40, 0), nameWidth), 44,
                      juce::Justification::centredLeft, 1);

    // The 24 px chip sits 10 px below the pill's top, which centres it in the 44 px pill. It ends
    // 20 px inside the right edge.
    const juce::Rectangle<float> chip ((float) (pill.getRight() - 20 - chipWidth), (float) (pill.getY() + 10),
                                       (float) chipWidth, 24.0f);
    g.setGradientFill (ek::accentGradient ({ chip.getX(), chip.getCentreY() }, { chip.getRight(), chip.getCentreY() }));
    g.fillRoundedRectangle (chip, 12.0f);
    g.setColour (juce::Colours::white);
    g.setFont (chipFont);
    g.drawText (modeLabel, chip, juce::Justification::centred, true);
}

void EkkoraEditor::paintLibraryFrame (juce::Graphics& g) const
{
    // The panel is 242 px wide and runs from y = 80 to 46 px above the editor's bottom.
    const juce::Rectangle<float> panel (10.0f, 80.0f, 242.0f, (float) (getHeight() - 126));
    g.setColour (juce::Colours::black.withAlpha ((juce::uint8) 0x40));
    g.fillRoundedRectangle (panel, 18.0f);
    ek::glassPanel (g, panel, 18.0f, 1.0f);

    g.setColour (ek::dim);
    g.setFont (ek::text (11.0f, true).withExtraKerningFactor (0.18f));
    g.drawText ("YOUR ROOMS", 28, 92, 160, 22, juce::Justification::centredLeft, true);
    // The count is right-aligned across from the heading and shows how many library entries there
    // are.
    g.drawText (juce::String (entries.size()), 194, 92, 40, 22, juce::Justification::centredRight, true);
}

void EkkoraEditor::paintFooter (juce::Graphics& g) const
{
    const int footerHeight = juce::jmin (getHeight(), 40);
    const int top = getHeight() - footerHeight;

    // The separator line is drawn only when the footer does not take the whole height.
    if (top > 0)
    {
        g.setColour (juce::Colours::white.withAlpha ((juce::uint8) 0x14));
        g.fillRect (0, top, getWidth(), 1);
    }

    const juce::Rectangle<int> area (20, top, juce::jmax (getWidth() - 40, 0), footerHeight);
    g.setColour (ek::dim);
    g.setFont (ek::text (12.5f, false));
    g.drawText (footerStatusText(), area, juce::Justification::centredLeft, true);
    // Both texts share the same area: the status is left-aligned and the version right-aligned.
    g.drawText (juce::String ("Ekkora ") + JucePlugin_VersionString, area, juce::Justification::centredRight, true);
}

void EkkoraEditor::paintDropOverlay (juce::Graphics& g) const
{
    // The overlay dims everything under it, and the gradient border is inset 10 px from each edge.
    g.fillAll (ek::night.withAlpha ((juce::uint8) 0xB2));

    const juce::Rectangle<float> frame (10.0f, 10.0f, (float) juce::jmax (getWidth() - 20, 0),
                                        (float) juce::jmax (getHeight() - 20, 0));
    g.setGradientFill (ek::accentGradient ({ frame.getX(), frame.getCentreY() }, { frame.getRight(), frame.getCentreY() }));
    g.drawRoundedRectangle (frame, 22.0f, 3.0f);

    g.setColour (ek::fg);
    g.setFont (ek::display (34.0f));
    g.drawText ("Drop to add to your library", getLocalBounds(), juce::Justification::centred, true);
}

juce::String EkkoraEditor::roomNameText() const
{
    return display.view.hasRoom ? display.view.name : juce::String ("No room loaded");
}

juce::String EkkoraEditor::modeLabelText() const
{
    switch (currentMode())
    {
        case Mode::reverb: return "Reverb";
        case Mode::delay: return "Delay";
        case Mode::eq: return "EQ";
    }

    // Reached only if the mode is not one of the three cases, and then the chip is empty.
    return {};
}

juce::String EkkoraEditor::footerStatusText() const
{
    // A status message has priority. Without one, an editor with no room shows an empty footer.
    if (statusMessage.isNotEmpty())
        return statusMessage;

    if (! display.view.hasRoom)
        return {};

    const auto& view = display.view;
    // An empty creator reads as "@unknown". With grade "B", the text is "Captured by @unknown",
    // the separator, "Grade B", the separator, then the session note.
    auto text = "Captured by @" + (view.creator.isNotEmpty() ? view.creator : juce::String ("unknown"));

    if (view.grade.isNotEmpty())
        text << ek::dot << "Grade " << view.grade;

    return text + ek::dot + "Saved inside this session";
}
