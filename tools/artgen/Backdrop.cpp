#include "ArtGen.h"

#include <cmath>
#include <vector>

namespace
{
constexpr int width = 768;
constexpr int height = 1376;
constexpr float twoPi = juce::MathConstants<float>::twoPi;

struct Rgb
{
    float r = 0, g = 0, b = 0;

    Rgb operator+ (Rgb o) const { return { r + o.r, g + o.g, b + o.b }; }
    Rgb operator* (float k) const { return { r * k, g * k, b * k }; }
};

float toLinear (juce::uint8 byte)
{
    const auto c = (float) byte / 255.0f;
    return c <= 0.04045f ? c / 12.92f : std::pow ((c + 0.055f) / 1.055f, 2.4f);
}

Rgb linearOf (juce::uint32 argb)
{
    const juce::Colour c (argb);
    return { toLinear (c.getRed()), toLinear (c.getGreen()), toLinear (c.getBlue()) };
}

Rgb mix (Rgb a, Rgb b, float t) { return a * (1.0f - t) + b * t; }

float smoothstep (float edge0, float edge1, float x)
{
    const auto t = juce::jlimit (0.0f, 1.0f, (x - edge0) / (edge1 - edge0));
    return t * t * (3.0f - 2.0f * t);
}

// Orange where the ribbons rise, through magenta, into violet and a deep blue at their far ends.
Rgb ribbonColour (float t)
{
    static const Rgb stops[] = { linearOf (0xFFFFA84A), linearOf (0xFFFF5E7A), linearOf (0xFFE041D0),
                                 linearOf (0xFF7C5CFF), linearOf (0xFF3B2FB0) };
    constexpr int last = (int) std::size (stops) - 1;
    const auto x = juce::jlimit (0.0f, 1.0f, t) * (float) last;
    const auto i = juce::jmin ((int) x, last - 1);
    return mix (stops[i], stops[i + 1], smoothstep (0.0f, 1.0f, x - (float) i));
}

// A ribbon follows a circle through the anchor below the lower right corner; the circle's centre
// lies to the left, so the ribbon rises steeply and bends over towards the upper left.
struct Ribbon
{
    float radius;     // of the circle, px
    float tilt;       // direction from the anchor to the centre, radians (pi = straight left)
    float halfWidth;  // of the bright core, px
    float brightness;
    float length;     // arc length over which the ribbon fades out, px
    float hueOffset;  // shifts the colour along the ribbon
    float wave, waveLength, wavePhase;  // slow undulation of the radius
    float twistLength, twistPhase;      // where the ribbon turns edge-on and narrows

    juce::Point<float> centre (juce::Point<float> anchor) const
    {
        return anchor + juce::Point<float> (std::cos (tilt), std::sin (tilt)) * radius;
    }
};

const juce::Point<float> anchor { (float) width + 60.0f, (float) height + 40.0f };

const Ribbon ribbons[] = {
    //  radius  tilt   halfW  bright length   hue     wave  waveLen  phase twistLen phase
    {  900.0f, 3.02f, 34.0f, 1.30f, 1250.0f,  0.00f, 22.0f,  900.0f, 0.3f, 1100.0f, 0.8f },
    { 1250.0f, 3.10f, 58.0f, 1.05f, 1500.0f, -0.12f, 30.0f, 1200.0f, 1.9f, 1300.0f, 2.2f },
    { 1500.0f, 3.16f, 20.0f, 1.60f, 1550.0f,  0.05f, 18.0f,  800.0f, 4.1f,  900.0f, 0.1f },
    { 1850.0f, 3.22f, 82.0f, 0.55f, 1700.0f, -0.08f, 40.0f, 1400.0f, 2.7f, 1600.0f, 4.0f },
    { 2300.0f, 3.30f, 26.0f, 1.20f, 1650.0f,  0.18f, 26.0f, 1000.0f, 5.2f, 1200.0f, 1.4f },
    { 2900.0f, 3.38f, 48.0f, 0.70f, 1600.0f,  0.30f, 36.0f, 1300.0f, 0.9f, 1500.0f, 3.1f },
};

// Light of one ribbon at p, with a silky bright edge on its outer side and a wide soft halo.
Rgb ribbonLight (const Ribbon& ribbon, juce::Point<float> p)
{
    const auto c = ribbon.centre (anchor);
    const auto v = p - c;
    const auto a = anchor - c;

    auto turn = std::atan2 (a.y, a.x) - std::atan2 (v.y, v.x);
    turn = std::remainder (turn, twoPi);
    const auto along = turn * ribbon.radius;

    const auto fade = smoothstep (-400.0f, 0.0f, along) * (1.0f - smoothstep (0.2f * ribbon.length, ribbon.length, along));
    if (fade <= 0.0f)
        return {};

    const auto r = ribbon.radius + ribbon.wave * std::sin (twoPi * along / ribbon.waveLength + ribbon.wavePhase);
    const auto across = v.getDistanceFromOrigin() - r;

    const auto twist = 0.5f + 0.5f * std::cos (twoPi * along / ribbon.twistLength + ribbon.twistPhase);
    const auto w = 0.8f * ribbon.halfWidth * (0.3f + 0.7f * twist);
    const auto fold = 1.0f + 0.6f * (1.0f - twist);  // edge-on, the ribbon looks brighter

    const auto core = std::exp (-(across / w) * (across / w));
    const auto rimOffset = (across - 0.8f * w) / (0.12f * w + 1.5f);
    const auto rim = 0.9f * std::exp (-rimOffset * rimOffset);
    const auto halo = 0.07f * std::exp (-std::abs (across) / (2.5f * w + 30.0f));

    const auto intensity = 0.55f * ribbon.brightness * fade * (fold * (core + rim) + halo);
    return ribbonColour (std::pow (juce::jmax (0.0f, along) / ribbon.length, 1.6f) + ribbon.hueOffset) * intensity;
}

// Broad light that the ribbons seem to throw: warm at the corner they rise from, cool above.
Rgb ambientLight (juce::Point<float> p)
{
    const auto corner = std::exp (-p.getDistanceFrom (anchor) / 420.0f);
    const auto upper = std::exp (-p.getDistanceFrom ({ 120.0f, 380.0f }) / 520.0f);
    return linearOf (0xFFFF5E7A) * (0.04f * corner) + linearOf (0xFF7C5CFF) * (0.008f * upper);
}

Rgb lightAt (juce::Point<float> p)
{
    Rgb light = ambientLight (p);
    for (const auto& ribbon : ribbons)
        light = light + ribbonLight (ribbon, p);
    return light;
}

// Soft saturation on the brightest channel, applied to all three: bright overlaps glow instead of
// clipping, and orange stays orange rather than drifting to yellow as its channels saturate unevenly.
Rgb toneMap (Rgb light)
{
    const auto peak = juce::jmax (light.r, light.g, light.b);
    return peak <= 1.0e-6f ? light : light * ((1.0f - std::exp (-peak)) / peak);
}

// Deterministic triangular dither in (-1, 1) steps, the same on every run.
float dither (int x, int y, int channel)
{
    auto hash = [] (juce::uint32 n)
    {
        n ^= n >> 16; n *= 0x7feb352dU; n ^= n >> 15; n *= 0x846ca68bU; n ^= n >> 16;
        return (float) (n & 0xffffff) / (float) 0x1000000;
    };
    const auto seed = (juce::uint32) (y * width + x) * 3U + (juce::uint32) channel;
    return hash (seed * 2U) + hash (seed * 2U + 1U) - 1.0f;
}
} // namespace

juce::Image renderBackdrop()
{
    const auto base = linearOf (0xFF07060D);
    juce::Image image (juce::Image::RGB, width, height, false);
    juce::Image::BitmapData pixels (image, juce::Image::BitmapData::writeOnly);

    for (int y = 0; y < height; ++y)
    {
        for (int x = 0; x < width; ++x)
        {
            const auto c = base + toneMap (lightAt ({ (float) x + 0.5f, (float) y + 0.5f }));
            pixels.setPixelColour (x, y, juce::Colour (toSrgbByte (c.r, 0.5f * dither (x, y, 0)),
                                                       toSrgbByte (c.g, 0.5f * dither (x, y, 1)),
                                                       toSrgbByte (c.b, 0.5f * dither (x, y, 2))));
        }
    }

    return image;
}
