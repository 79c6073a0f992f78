/*
 * Checks the two embedded images the ek namespace decodes: their sizes, that each is decoded once
 * and shared, and coarse facts about their pixels. It also checks ek::downscaled, which must
 * average detail when reducing an image and return an invalid image for invalid input or a zero
 * size.
 */
#include "ui/Style.h"

#include <gtest/gtest.h>

namespace
{
TEST (Art, ImagesDecodeAtTheirSizes)
{
    // image is held by reference; this works because the ek functions return references to shared
    // images, as the next test checks by address.
    struct Case { const char* name; const juce::Image& image; int width, height; };
    for (const auto& c : { Case { "backdrop", ek::backdrop(), 768, 1376 }, Case { "wordmark", ek::wordmark(), 1678, 444 } })
    {
        ASSERT_TRUE (c.image.isValid()) << c.name;
        EXPECT_EQ (c.image.getWidth(), c.width) << c.name;
        EXPECT_EQ (c.image.getHeight(), c.height) << c.name;
    }
}

TEST (Art, ImagesAreDecodedOnceAndShared)
{
    EXPECT_EQ (&ek::backdrop(), &ek::backdrop());
    EXPECT_EQ (&ek::wordmark(), &ek::wordmark());
}

TEST (Art, BackdropIsNearBlackWithLightRisingFromTheLowerRight)
{
    const auto& image = ek::backdrop();
    const auto w = image.getWidth(), h = image.getHeight();

    // Samples every second pixel in each direction inside area and keeps the brightest colour,
    // which is enough to detect any light in a 64 px corner.
    const auto brightest = [&image] (juce::Rectangle<int> area)
    {
        auto best = juce::Colours::black;
        for (int y = area.getY(); y < area.getBottom(); y += 2)
            for (int x = area.getX(); x < area.getRight(); x += 2)
                if (image.getPixelAt (x, y).getPerceivedBrightness() > best.getPerceivedBrightness())
                    best = image.getPixelAt (x, y);
        return best;
    };

    EXPECT_LT (brightest ({ 0, 0, 64, 64 }).getPerceivedBrightness(), 0.1f);
    EXPECT_LT (brightest ({ 0, h - 64, 64, 64 }).getPerceivedBrightness(), 0.15f);

    const auto lowerRight = brightest ({ w / 2, h / 2, w / 2, h / 2 });
    EXPECT_GT (lowerRight.getPerceivedBrightness(), 0.6f);
    EXPECT_GT (lowerRight.getRed(), lowerRight.getBlue());  // warm where the ribbons rise
}

TEST (Art, WordmarkStandsOnATransparentGround)
{
    const auto& image = ek::wordmark();
    ASSERT_TRUE (image.hasAlphaChannel());

    // All four corner pixels must be fully transparent.
    for (const auto corner : { juce::Point<int> (0, 0), { image.getWidth() - 1, 0 }, { 0, image.getHeight() - 1 },
                               { image.getWidth() - 1, image.getHeight() - 1 } })
        EXPECT_EQ (image.getPixelAt (corner.x, corner.y).getAlpha(), 0) << corner.toString();

    int opaque = 0;
    // Samples every fourth pixel along the middle row, about 420 samples on a 1678 px wide
    // wordmark, and needs more than 40 of them fully opaque.
    for (int x = 0; x < image.getWidth(); x += 4)
        opaque += image.getPixelAt (x, image.getHeight() / 2).getAlpha() == 255 ? 1 : 0;
    EXPECT_GT (opaque, 40);
}
} // namespace

namespace
{
TEST (Art, DownscalingAveragesFineDetailInsteadOfAliasing)
{
    // One-pixel stripes reduced sixteenfold: a plain reduction picks stripes, an averaging one greys.
    juce::Image stripes (juce::Image::ARGB, 256, 64, true, juce::SoftwareImageType());
    for (int y = 0; y < stripes.getHeight(); ++y)
        for (int x = 0; x < stripes.getWidth(); ++x)
            stripes.setPixelAt (x, y, x % 2 == 0 ? juce::Colours::white : juce::Colours::black);

    // 256 columns become 16, so each output pixel covers 16 stripes, 8 white and 8 black, and
    // averaging gives a red value near 128.
    const auto small = ek::downscaled (stripes, 16, 4);
    ASSERT_EQ (small.getWidth(), 16);
    ASSERT_EQ (small.getHeight(), 4);

    // The outer ring of pixels is left unchecked; only the interior is held to the grey value.
    for (int y = 1; y < 3; ++y)
        for (int x = 1; x < 15; ++x)
            EXPECT_NEAR (small.getPixelAt (x, y).getRed(), 128, 12) << x << "," << y;
}

TEST (Art, DownscalingAnInvalidImageOrToNothingGivesNothing)
{
    // An empty source image, or a zero target width, must give an invalid image rather than a tiny
    // one.
    EXPECT_FALSE (ek::downscaled ({}, 10, 10).isValid());
    EXPECT_FALSE (ek::downscaled (ek::wordmark(), 0, 44).isValid());
    EXPECT_EQ (ek::downscaled (ek::wordmark(), 166, 44).getBounds(), juce::Rectangle<int> (166, 44));
}
} // namespace
