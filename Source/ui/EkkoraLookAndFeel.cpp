/*
 * Draws buttons and rotary sliders in the program's glass style from layered fills and strokes. A
 * toggled-on button is an accent pill with a glow, a sheen and a white edge; any other button is a
 * glass panel that brightens when hovered or pressed. A knob is painted back to front as a dark
 * disc, a faint track, a glowing value arc, a cap and a pointer. The order of the calls decides
 * what covers what.
 */
#include "EkkoraLookAndFeel.h"

#include "Style.h"

namespace
{
juce::Path arc (juce::Point<float> centre, float radius, float fromAngle, float toAngle)
{
    juce::Path path;
    // The final true starts a new sub-path, so the path holds only this arc.
    path.addCentredArc (centre.x, centre.y, radius, radius, 0.0f, fromAngle, toAngle, true);
    return path;
}

void strokeRounded (juce::Graphics& g, const juce::Path& path, float width)
{
    // Rounded caps make the ends of the track and the value arc round.
    g.strokePath (path, juce::PathStrokeType (width, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
}

void drawToggledOnPill (juce::Graphics& g, juce::Rectangle<float> r, bool highlighted, bool down)
{
    const auto radius = r.getHeight() / 2.0f;

    // Shows 1 px at the sides and 4 px below, so the pill seems to light the glass under it.
    g.setColour (ek::magenta.withAlpha (0.25f));
    g.fillRoundedRectangle (r.getX() - 1.0f, r.getY(), r.getWidth() + 2.0f, r.getHeight() + 4.0f, radius);

    g.setGradientFill (ek::accentGradient ({ r.getX(), r.getCentreY() }, { r.getRight(), r.getCentreY() }));
    g.fillRoundedRectangle (r, radius);

    // Alpha out of 255: pressing dims the sheen to 0x1A, and hovering lifts it from the resting
    // 0x42 to 0x57.
    const juce::uint8 sheenAlpha = down ? 0x1A : (highlighted ? 0x57 : 0x42);
    // The sheen fades from white at the top edge to transparent at half the height, so it lights
    // only the upper half.
    g.setGradientFill (juce::ColourGradient (juce::Colours::white.withAlpha (sheenAlpha), r.getX(), r.getY(),
                                             juce::Colours::transparentWhite, r.getX(), r.getY() + radius, false));
    g.fillRoundedRectangle (r, radius);

    g.setColour (juce::Colours::white.withAlpha (0.35f));
    g.drawRoundedRectangle (r, radius, 1.0f);
}

void drawKnobValueArc (juce::Graphics& g, juce::Point<float> centre, float radius, float from, float to)
{
    // Drawn on the same radius, 4 px inside the knob's edge, as the track in drawRotarySlider, so
    // it lies exactly over the track.
    const auto path = arc (centre, radius - 4.0f, from, to);

    // A wide faint pass, a narrower brighter one, then the arc itself: a glow without a blur.
    struct Pass { float width, alpha; };
    for (const auto pass : { Pass { 12.0f, 0.10f }, Pass { 8.0f, 0.18f }, Pass { 4.0f, 1.0f } })
    {
        juce::Path outline;
        juce::PathStrokeType (pass.width, juce::PathStrokeType::curved, juce::PathStrokeType::rounded)
            .createStrokedPath (outline, path);
        // Each pass spans the knob's full width, so a given point gets the same colour in all
        // three passes.
        g.setGradientFill (ek::accentGradient ({ centre.x - radius, centre.y }, { centre.x + radius, centre.y },
                                               pass.alpha));
        g.fillPath (outline);
    }
}

void drawKnobCap (juce::Graphics& g, juce::Point<float> centre, float capRadius)
{
    const auto top = centre.translated (0.0f, -capRadius);
    const auto bottom = centre.translated (0.0f, capRadius);

    // The cap is filled lighter at the top and darker at the bottom. Its rim is stroked 0.5 px
    // inside the edge, so the 1 px line stays within the cap.
    g.setGradientFill (juce::ColourGradient (juce::Colour (0xFF2A2440), top, juce::Colour (0xFF0C0A14), bottom, false));
    g.fillEllipse (juce::Rectangle<float> (2.0f * capRadius, 2.0f * capRadius).withCentre (centre));

    g.setGradientFill (juce::ColourGradient (juce::Colours::white.withAlpha ((juce::uint8) 0x59), top,
                                             juce::Colours::white.withAlpha ((juce::uint8) 0x0A), bottom, false));
    g.drawEllipse (centre.x - capRadius + 0.5f, centre.y - capRadius + 0.5f,
                   2.0f * capRadius - 1.0f, 2.0f * capRadius - 1.0f, 1.0f);
}

void drawKnobPointer (juce::Graphics& g, juce::Point<float> centre, float capRadius, float angle)
{
    juce::Path pointer;
    // Built pointing straight up from the origin, then rotated by the value angle and moved to the
    // centre. It starts 5 px inside the cap's top and runs 0.42 of the cap radius: with capRadius
    // 30 it spans y = -25 to -12.4.
    pointer.addRoundedRectangle (-1.6f, 5.0f - capRadius, 3.2f, 0.42f * capRadius, 1.6f);
    pointer.applyTransform (juce::AffineTransform::rotation (angle).translated (centre));

    g.setColour (ek::accent.withAlpha (0.35f));
    // A wider translucent accent stroke under the white fill gives the pointer a halo.
    g.strokePath (pointer, juce::PathStrokeType (4.0f, juce::PathStrokeType::mitered, juce::PathStrokeType::butt));
    g.setColour (juce::Colours::white);
    g.fillPath (pointer);
}
} // namespace

EkkoraLookAndFeel::EkkoraLookAndFeel()
{
    // List boxes paint no background of their own, and scroll-bar thumbs take the style's edge
    // colour.
    setColour (juce::ListBox::backgroundColourId, juce::Colours::transparentBlack);
    setColour (juce::ScrollBar::thumbColourId, ek::edge);
}

void EkkoraLookAndFeel::drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour&,
                                              bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown)
{
    // The 1.5 px inset keeps strokes and glow inside the bounds; FocusRing::outlineFor applies the
    // same inset to match.
    const auto r = button.getLocalBounds().toFloat().reduced (1.5f);

    if (r.isEmpty())
        return;

    // The toggled state wins over hover and press colours, and the colour argument is never used.
    if (button.getToggleState())
    {
        drawToggledOnPill (g, r, shouldDrawButtonAsHighlighted, shouldDrawButtonAsDown);
        return;
    }

    // Brightness multipliers for ek::glassPanel: pressed 1.6, hovered 1.35, resting 1.0.
    const auto intensity = shouldDrawButtonAsDown ? 1.6f : (shouldDrawButtonAsHighlighted ? 1.35f : 1.0f);
    ek::glassPanel (g, r, r.getHeight() / 2.0f, intensity);
}

void EkkoraLookAndFeel::drawButtonText (juce::Graphics& g, juce::TextButton& button, bool, bool)
{
    g.setFont (ek::text (14.0f, true));
    g.setColour (button.getToggleState() ? juce::Colours::white : ek::fg);
    g.drawText (button.getButtonText(), button.getLocalBounds(), juce::Justification::centred, true);
}

void EkkoraLookAndFeel::drawRotarySlider (juce::Graphics& g, int x, int y, int width, int height, float sliderPos,
                                          float rotaryStartAngle, float rotaryEndAngle, juce::Slider& slider)
{
    // A slider without the property reads as false.
    const bool bipolar = slider.getProperties().getWithDefault ("bipolar", false);
    const juce::Point<float> centre ((float) x + (float) width / 2.0f, (float) y + (float) height / 2.0f);
    // A 6 px margin to the bounds, with the cap 12 px inside that radius to leave a band for the
    // arc. An 80 × 60 slider gives radius 24 and capRadius 12.
    const auto radius = (float) juce::jmin (width, height) / 2.0f - 6.0f;
    const auto capRadius = radius - 12.0f;

    // Too small to hold a cap: there is no knob to draw.
    if (capRadius <= 0.0f)
        return;

    g.setColour (juce::Colours::black.withAlpha (0.35f));
    g.fillEllipse (juce::Rectangle<float> (2.0f * radius, 2.0f * radius).withCentre (centre));

    g.setColour (juce::Colours::white.withAlpha (0.10f));
    strokeRounded (g, arc (centre, radius - 4.0f, rotaryStartAngle, rotaryEndAngle), 4.0f);

    const auto angle = rotaryStartAngle + sliderPos * (rotaryEndAngle - rotaryStartAngle);
    // A bipolar knob measures its arc from the middle of the sweep; any other knob measures it
    // from the start angle.
    const auto origin = bipolar ? (rotaryStartAngle + rotaryEndAngle) / 2.0f : rotaryStartAngle;

    // No arc within 0.001 rad of the origin. jmin and jmax pass the two angles in ascending order
    // whichever side the value lies on.
    if (std::abs (angle - origin) > 0.001f)
        drawKnobValueArc (g, centre, radius, juce::jmin (angle, origin), juce::jmax (angle, origin));

    drawKnobCap (g, centre, capRadius);
    drawKnobPointer (g, centre, capRadius, angle);
}
