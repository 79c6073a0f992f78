// The QR symbol of the link panel: the picture's geometry, its error-correction level, and that a
// reader gets back exactly the text that went in.

#include "QRReading.h"
#include "editor/QRCode.h"
#include "ui/Style.h"

#include <gtest/gtest.h>

namespace
{
juce::String utf8 (const char* text)
{
    return juce::String (juce::CharPointer_UTF8 (text));
}

bool blockIsUniform (const juce::Image& picture, int x, int y, int size, juce::Colour colour)
{
    for (int dy = 0; dy < size; ++dy)
        for (int dx = 0; dx < size; ++dx)
            if (picture.getPixelAt (x + dx, y + dy) != colour)
                return false;

    return true;
}
} // namespace

TEST (QRCodeSymbol, ItsPictureHasFiveCellModulesInATwentyPixelMarginAtLevelMAndReadsBackExactly)
{
    const juce::String texts[] = {
        "ekkora://link/ABCD2345",
        "ekkora://link/ZZZZ9999",
        "ekkora://link/K7PX2MQ9",
        "ekkora://link/",
        utf8 ("ekkora://link/\xc3\x84\xc3\x96\xe2\x86\x92"), // non-ASCII passes as UTF-8 bytes
        juce::String::repeatedString ("ekkora://link/ABCD2345/", 12),
    };

    for (const auto& text : texts)
    {
        SCOPED_TRACE (text);
        const auto symbol = QRCode::encode (text);
        ASSERT_TRUE (symbol.has_value());
        const int size = symbol->size();
        EXPECT_EQ ((size - 21) % 4, 0) << "a symbol of a real QR version is 21 + 4k modules";

        const auto picture = symbol->toImage();
        ASSERT_EQ (picture.getWidth(), 5 * size + 40);
        ASSERT_EQ (picture.getHeight(), 5 * size + 40);
        EXPECT_EQ (picture.getFormat(), juce::Image::ARGB);

        // The margin is light all round.
        for (int i = 0; i < picture.getWidth(); ++i)
            for (const int edge : { 0, 19, picture.getWidth() - 20, picture.getWidth() - 1 })
            {
                ASSERT_EQ (picture.getPixelAt (i, edge), ek::fg) << i << ", " << edge;
                ASSERT_EQ (picture.getPixelAt (edge, i), ek::fg) << edge << ", " << i;
            }

        // Every module is a whole 5 x 5 square in the colour its darkness asks for.
        for (int row = 0; row < size; ++row)
            for (int column = 0; column < size; ++column)
                ASSERT_TRUE (blockIsUniform (picture, 20 + 5 * column, 20 + 5 * row, 5,
                                             symbol->isDark (column, row) ? ek::night : ek::fg))
                    << column << ", " << row;

        // The finder pattern's corner is dark: the picture is not inverted.
        EXPECT_TRUE (symbol->isDark (0, 0));
        EXPECT_EQ (errorCorrectionLevelOf (picture, size, 5, 20), 'M');

        const auto read = readQRCodes (picture);
        ASSERT_EQ (read.size(), 1);
        EXPECT_EQ (read[0], text);

        EXPECT_EQ (makeQRImage (text).getWidth(), picture.getWidth());
    }
}

TEST (QRCodeSymbol, TextBeyondTheLargestSymbolGivesNoPicture)
{
    // Version 40 at level M holds 2331 bytes.
    const auto tooLong = juce::String::repeatedString ("x", 2332);
    EXPECT_FALSE (QRCode::encode (tooLong).has_value());
    EXPECT_FALSE (makeQRImage (tooLong).isValid());

    const auto largest = juce::String::repeatedString ("x", 2331);
    const auto symbol = QRCode::encode (largest);
    ASSERT_TRUE (symbol.has_value());
    EXPECT_EQ (symbol->size(), 177);
}

TEST (QRCodeSymbol, ModulesOutsideTheSymbolAreLight)
{
    const auto symbol = QRCode::encode ("ekkora://link/ABCD2345");
    ASSERT_TRUE (symbol.has_value());

    for (const auto& [column, row] : { std::pair { -1, 0 }, { 0, -1 }, { symbol->size(), 0 }, { 0, symbol->size() } })
        EXPECT_FALSE (symbol->isDark (column, row)) << column << ", " << row;
}
