/*
 * Paints a fixed 960 x 600 mock-up of the editor into one opaque image, so that the style's
 * colours, glass panels, gradients, fonts and controls can be judged together. renderStyleSample
 * draws back to front: backdrop, header, library column, display panel, buttons and knobs, then
 * footer. Each layer composites over the earlier ones. Buttons and knobs are painted through one
 * look-and-feel using short-lived components, and every position is a hard-coded pixel value for
 * this canvas.
 */
#include "ArtGen.h"

#include "JuceCompat.h"
#include "ui/EkkoraLookAndFeel.h"
#include "ui/Style.h"

namespace
{
constexpr int width = 960;
constexpr int height = 600;

void drawBackdrop (juce::Graphics& g)
{
    // The night fill shows wherever the image does not reach, or everywhere if no backdrop loads.
    g.fillAll (ek::night);

    const auto& image = ek::backdrop();
    if (image.isValid())
    {
        // Taking the larger ratio scales the image to cover the whole canvas, and the overflow is
        // cropped equally on both sides. For example, a 768 x 1376 image gets ratios 1.25 and
        // about 0.436, so it scales to 960 x 1720 at y = −560.
        const auto scale = juce::jmax ((float) width / (float) image.getWidth(), (float) height / (float) image.getHeight());
        const auto w = (float) image.getWidth() * scale, h = (float) image.getHeight() * scale;
        g.drawImage (image, { ((float) width - w) / 2.0f, ((float) height - h) / 2.0f, w, h });
    }

    struct Glow { float x, y, radius; juce::Colour colour; };
    for (const auto& glow : { Glow { 0.82f * width, 0.12f * height, 420.0f, ek::violet.withAlpha (0.35f) },
                              Glow { 0.18f * width, 0.75f * height, 360.0f, ek::magenta.withAlpha (0.18f) },
                              Glow { 0.70f * width, 1.05f * height, 340.0f, ek::orange.withAlpha (0.16f) } })
    {
        // The true flag makes the gradient radial: full colour at the centre, transparent at one
        // radius. The ellipse below matches that radius, so each glow fades out at its own edge.
        g.setGradientFill (juce::ColourGradient (glow.colour, glow.x, glow.y, glow.colour.withAlpha (0.0f),
                                                 glow.x + glow.radius, glow.y, true));
        g.fillEllipse (glow.x - glow.radius, glow.y - glow.radius, 2.0f * glow.radius, 2.0f * glow.radius);
    }

    // A veil runs from night at 0.55 alpha at the top to 0.15 at the bottom, darkening everything
    // painted so far.
    g.setGradientFill (juce::ColourGradient (ek::night.withAlpha (0.55f), 0.0f, 0.0f,
                                             ek::night.withAlpha (0.15f), 0.0f, (float) height, false));
    g.fillAll();
}

void drawHeader (juce::Graphics& g)
{
    const auto& mark = ek::wordmark();
    if (mark.isValid())
    {
        // The height is fixed at 44 and the width keeps the mark's aspect ratio.
        const auto markWidth = juce::roundToInt (44.0f * (float) mark.getWidth() / (float) mark.getHeight());
        g.drawImageAt (ek::downscaled (mark, markWidth, 44), 18, 16);
    }

    g.setColour (ek::dim);
    g.setFont (ek::text (10.5f, true).withExtraKerningFactor (0.2f));
    // The text is right-aligned in a 230 px box whose right edge is at 22 + 916 = 938.
    g.drawText ("BY QUENWICK MULTIMEDIA", juce::Rectangle<int> (22 + 916 - 230, 0, 230, 76), juce::Justification::centredRight);

    const juce::String name ("Kitchen"), mode ("Reverb");
    // The name is capped at 330 px, and drawFittedText below squeezes it into that width.
    const auto nameWidth = juce::jmin (juce::roundToInt (compat::stringWidth (ek::text (20.0f, true), name)), 330);
    const auto chipWidth = juce::roundToInt (compat::stringWidth (ek::text (12.0f, true), mode)) + 24;
    // 52 = 20 px left padding + 12 px gap + 20 px right padding, matching the name at x + 20 and
    // the chip at right − 20 − chipWidth.
    const auto pillWidth = nameWidth + chipWidth + 52;
    // The pill is centred in the space between the 220 px area on the left and the 230 px byline
    // on the right.
    const juce::Rectangle<int> pill (220 + 22 + (916 - 220 - 230 - pillWidth) / 2, 16, pillWidth, 44);

    // A dark fill under the glass keeps the backdrop from showing through too brightly.
    g.setColour (juce::Colours::black.withAlpha (0.30f));
    g.fillRoundedRectangle (pill.toFloat(), 22.0f);
    ek::glassPanel (g, pill.toFloat(), 22.0f, 1.3f);

    g.setColour (ek::fg);
    g.setFont (ek::text (20.0f, true));
    g.drawFittedText (name, pill.getX() + 20, pill.getY(), nameWidth, 44, juce::Justification::centredLeft, 1);

    // The chip is 24 px high and 10 px down inside the 44 px pill, so it is vertically centred. A
    // radius of 12 makes it a capsule.
    const juce::Rectangle<float> chip ((float) (pill.getRight() - 20 - chipWidth), (float) pill.getY() + 10.0f, (float) chipWidth, 24.0f);
    g.setGradientFill (ek::accentGradient ({ chip.getX(), chip.getCentreY() }, { chip.getRight(), chip.getCentreY() }));
    g.fillRoundedRectangle (chip, 12.0f);
    g.setColour (juce::Colours::white);
    g.setFont (ek::text (12.0f, true));
    g.drawText (mode, chip, juce::Justification::centred);
}

void drawLibrary (juce::Graphics& g)
{
    // The panel height is 600 − 126 = 474, so it ends at y = 554.
    const juce::Rectangle<float> panel (10.0f, 80.0f, 242.0f, (float) height - 126.0f);
    g.setColour (juce::Colours::black.withAlpha (0.25f));
    g.fillRoundedRectangle (panel, 18.0f);
    ek::glassPanel (g, panel, 18.0f, 1.0f);

    g.setColour (ek::dim);
    g.setFont (ek::text (11.0f, true).withExtraKerningFactor (0.18f));
    g.drawText ("YOUR ROOMS", 28, 92, 160, 22, juce::Justification::centredLeft);
    g.drawText ("20", 194, 92, 40, 22, juce::Justification::centredRight);

    struct Row { const char* name; const char* detail; bool selected; };
    // Rows step 54 px: each 46 px card plus the 4 px offset and a 4 px gap.
    int y = 118;
    for (const auto& row : { Row { "Kitchen", "Reverb", true }, Row { "Wine Bar", "Reverb", false },
                             Row { "Dry Cleaner's", "EQ", false }, Row { "Stairwell", "Delay", false } })
    {
        const juce::Rectangle<float> card (18.0f, (float) y + 4.0f, 226.0f, 46.0f);
        if (row.selected)
        {
            // Only the selected row gets glass, at the higher 1.6 intensity, plus a 3 px bar whose
            // gradient runs top to bottom.
            ek::glassPanel (g, card, 12.0f, 1.6f);
            g.setGradientFill (ek::accentGradient ({ card.getX(), card.getY() }, { card.getX(), card.getBottom() }));
            g.fillRoundedRectangle (card.getX() + 3.0f, card.getY() + 10.0f, 3.0f, 26.0f, 1.5f);
        }

        g.setColour (ek::ink);
        g.fillRoundedRectangle (28.0f, (float) y + 11.0f, 32.0f, 32.0f, 8.0f);
        g.setColour (ek::fg);
        g.setFont (ek::text (14.0f, true));
        g.drawText (row.name, 70, y + 9, 170, 20, juce::Justification::centredLeft);
        g.setColour (ek::dim);
        g.setFont (ek::text (11.5f, false));
        g.drawText (juce::String ("@maya") + ek::dot + row.detail, 70, y + 27, 170, 18, juce::Justification::centredLeft);
        y += 54;
    }
}

void drawButton (juce::Graphics& g, EkkoraLookAndFeel& lnf, const juce::String& text, juce::Rectangle<int> bounds,
                 bool on, bool hovered = false)
{
    // The button is never shown. It only carries the text, size and toggle state that the
    // look-and-feel calls read.
    juce::TextButton button (text);
    button.setBounds (bounds);
    button.setToggleState (on, juce::dontSendNotification);

    // The look-and-feel paints from (0, 0), so the origin moves to the button. The saved state
    // restores it for the next control.
    juce::Graphics::ScopedSaveState state (g);
    g.setOrigin (bounds.getPosition());
    lnf.drawButtonBackground (g, button, {}, hovered, false);
    lnf.drawButtonText (g, button, hovered, false);
}

void drawKnob (juce::Graphics& g, EkkoraLookAndFeel& lnf, juce::Rectangle<int> bounds, const juce::String& label,
               const juce::String& value, float position, bool bipolar)
{
    juce::Slider slider;
    // The bipolar flag travels as a property on this unshown slider.
    slider.getProperties().set ("bipolar", bipolar);
    const auto pi = juce::MathConstants<float>::pi;
    // The dial fills a 110 px square. Its angles span 1.25π to 2.75π, a three-quarter turn, with
    // position picking a point along it.
    lnf.drawRotarySlider (g, bounds.getX(), bounds.getY(), bounds.getWidth(), 110, position, 1.25f * pi, 2.75f * pi, slider);

    g.setColour (ek::dim);
    g.setFont (ek::text (11.0f, true).withExtraKerningFactor (0.16f));
    // The label sits in the 17 px below the dial and the value in the next 19 px, making up the
    // 146 px cell.
    g.drawText (label, bounds.getX(), bounds.getY() + 110, bounds.getWidth(), 17, juce::Justification::centred);
    g.setColour (ek::fg);
    g.setFont (ek::text (13.5f, true));
    g.drawText (value, bounds.getX(), bounds.getY() + 127, bounds.getWidth(), 19, juce::Justification::centred);
}

void drawControls (juce::Graphics& g, EkkoraLookAndFeel& lnf)
{
    drawButton (g, lnf, "Community", { 16, 414, 232, 38 }, false);
    drawButton (g, lnf, "Link your phone", { 16, 460, 232, 38 }, true);
    // Passing hovered = true shows the hover state on the sample.
    drawButton (g, lnf, "Open file", { 16, 506, 112, 38 }, false, true);
    drawButton (g, lnf, "Show folder", { 136, 506, 112, 38 }, false);

    drawButton (g, lnf, "Reverb", { 278, 90, 98, 34 }, true);
    drawButton (g, lnf, "Delay", { 382, 90, 98, 34 }, false, true);
    drawButton (g, lnf, "EQ", { 486, 90, 98, 34 }, false);

    struct KnobSample { const char* label; const char* value; float position; bool bipolar; };
    int x = 280;
    for (const auto& k : { KnobSample { "MIX", "35%", 0.35f, false }, KnobSample { "PRE-DELAY", "12 ms", 0.06f, false },
                           KnobSample { "SIZE", "100%", 0.5f, false }, KnobSample { "DECAY", "80%", 0.8f, false },
                           KnobSample { "TONE", "DARK 40", 0.3f, true }, KnobSample { "WIDTH", "100%", 1.0f, false } })
    {
        // Six 110 px cells starting at x = 280 fill the row up to x = 940.
        drawKnob (g, lnf, { x, 408, 110, 146 }, k.label, k.value, k.position, k.bipolar);
        x += 110;
    }
}

void drawDisplay (juce::Graphics& g)
{
    const juce::Rectangle<float> area (278.0f, 134.0f, 664.0f, 266.0f);
    ek::glassPanel (g, area, 18.0f, 1.0f);

    g.setColour (ek::fg);
    g.setFont (ek::display (26.0f));
    // The title and subtitle rows share the same 24 x 18 inset, with the subtitle 32 px below the
    // top.
    g.drawText ("Kitchen", area.reduced (24.0f, 18.0f).removeFromTop (28.0f), juce::Justification::centredLeft);
    g.setColour (ek::dim);
    g.setFont (ek::text (12.5f, false));
    g.drawText (juce::String ("RT60 0.62 s") + ek::dot + "Grade A" + ek::dot + "Medium, Demi Bold and Bold",
                area.reduced (24.0f, 18.0f).withTrimmedTop (32.0f).removeFromTop (18.0f), juce::Justification::centredLeft);

    // A decay curve in the accent gradient, to judge the gradient against the glass.
    juce::Path decay;
    // The plot starts below a 60 px band reserved for the text above.
    const auto plot = area.reduced (24.0f).withTrimmedTop (60.0f);
    decay.startNewSubPath (plot.getX(), plot.getY());
    for (float x = 0.0f; x <= 1.0f; x += 0.01f)
        decay.lineTo (plot.getX() + x * plot.getWidth(), plot.getY() + plot.getHeight() * (1.0f - std::exp (-4.0f * x)));
    g.setGradientFill (ek::accentGradient (plot.getTopLeft(), plot.getTopRight()));
    // Curved joins and rounded caps keep the hundred short segments looking like one smooth line.
    g.strokePath (decay, juce::PathStrokeType (2.5f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
}

void drawFooter (juce::Graphics& g)
{
    g.setColour (juce::Colours::white.withAlpha (0.08f));
    // A 1 px hairline marks the top of the 40 px footer band.
    g.fillRect (0, height - 40, width, 1);
    g.setColour (ek::dim);
    g.setFont (ek::text (12.5f, false));
    g.drawText (juce::String ("Captured by @maya") + ek::dot + "Grade A" + ek::dot + "Saved inside this session",
                20, height - 40, width - 40, 40, juce::Justification::centredLeft);
    // This shares the band with the text above, justified right instead of left.
    g.drawText ("Ekkora 1.0.1", 20, height - 40, width - 40, 40, juce::Justification::centredRight);
}
} // namespace

juce::Image renderStyleSample()
{
    // The image is opaque RGB cleared to black, then the backdrop covers it fully.
    juce::Image image (juce::Image::RGB, width, height, true);
    juce::Graphics g (image);
    // One look-and-feel instance draws every button and knob.
    EkkoraLookAndFeel lnf;

    // The call order is the stacking order. Glass and text rely on the backdrop already being
    // underneath.
    drawBackdrop (g);
    drawHeader (g);
    drawLibrary (g);
    drawDisplay (g);
    drawControls (g, lnf);
    drawFooter (g);
    return image;
}
