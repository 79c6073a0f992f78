/*
 * Two checks on a rendered QR picture. readQRCodes turns the picture into one grey byte per pixel
 * and has zbar scan it for QR symbols only, returning each symbol's raw bytes read as UTF-8.
 * errorCorrectionLevelOf reads the 15 format bits from both copies, sampling module centres given
 * the module count, module size and margin. It returns a level letter, or '?' when the two copies
 * differ.
 */
#include "QRReading.h"

#include <zbar.h>

#include <memory>
#include <vector>

juce::StringArray readQRCodes (const juce::Image& picture)
{
    const int width = picture.getWidth(), height = picture.getHeight();
    // The buffer is row-major with one byte per pixel, so pixel (x, y) is at y * width + x.
    std::vector<unsigned char> grey ((size_t) (width * height));
    const juce::Image::BitmapData pixels (picture, juce::Image::BitmapData::readOnly);

    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            grey[(size_t) (y * width + x)] = (unsigned char) juce::roundToInt (255.0f * pixels.getPixelColour (x, y).getPerceivedBrightness());

    const std::unique_ptr<zbar::zbar_image_scanner_t, decltype (&zbar::zbar_image_scanner_destroy)>
        scanner (zbar::zbar_image_scanner_create(), &zbar::zbar_image_scanner_destroy);
    // Every symbology is disabled first and then QR alone is enabled, which keeps other barcode
    // kinds out of the results.
    zbar::zbar_image_scanner_set_config (scanner.get(), zbar::ZBAR_NONE, zbar::ZBAR_CFG_ENABLE, 0);
    zbar::zbar_image_scanner_set_config (scanner.get(), zbar::ZBAR_QRCODE, zbar::ZBAR_CFG_ENABLE, 1);
    // The bytes as the symbol holds them, without zbar's guess at their character set.
    zbar::zbar_image_scanner_set_config (scanner.get(), zbar::ZBAR_QRCODE, zbar::ZBAR_CFG_BINARY, 1);

    const std::unique_ptr<zbar::zbar_image_t, decltype (&zbar::zbar_image_destroy)> image (zbar::zbar_image_create(),
                                                                                         &zbar::zbar_image_destroy);
    // Y800 is zbar's 8-bit grey format, which matches the buffer built above.
    zbar::zbar_image_set_format (image.get(), zbar_fourcc ('Y', '8', '0', '0'));
    zbar::zbar_image_set_size (image.get(), (unsigned) width, (unsigned) height);
    // No cleanup handler is given, so the vector keeps ownership of the bytes and must outlive the
    // scan; as a local it does.
    zbar::zbar_image_set_data (image.get(), grey.data(), grey.size(), nullptr);
    zbar::zbar_scan_image (scanner.get(), image.get());

    juce::StringArray found;

    for (auto* symbol = zbar::zbar_image_first_symbol (image.get()); symbol != nullptr; symbol = zbar::zbar_symbol_next (symbol))
        found.add (juce::String::fromUTF8 (zbar::zbar_symbol_get_data (symbol), (int) zbar::zbar_symbol_get_data_length (symbol)));

    return found;
}

namespace
{
// Where ISO/IEC 18004 puts the 15 format bits, bit 0 first: one copy around the top-left finder,
// the other split between the top-right and the bottom-left finders. (column, row) pairs.
struct Module
{
    int column, row;
};

std::vector<Module> firstCopy()
{
    std::vector<Module> modules;

    // Bits 0 to 5 run down column 8 over rows 0 to 5. Row 6, the timing pattern, is skipped, so
    // bits 6 to 8 fall at (8, 7), (8, 8) and (7, 8).
    for (int i = 0; i <= 5; ++i)
        modules.push_back ({ 8, i });

    modules.push_back ({ 8, 7 });
    modules.push_back ({ 8, 8 });
    modules.push_back ({ 7, 8 });

    // Bits 9 to 14 run left along row 8 from column 5 to column 0, skipping column 6: i = 9 gives
    // column 5 and i = 14 gives column 0.
    for (int i = 9; i < 15; ++i)
        modules.push_back ({ 14 - i, 8 });

    return modules;
}

std::vector<Module> secondCopy (int size)
{
    std::vector<Module> modules;

    // Bits 0 to 7 run leftward along row 8 from the right edge; in a 21-module symbol that is
    // columns 20 down to 13.
    for (int i = 0; i < 8; ++i)
        modules.push_back ({ size - 1 - i, 8 });

    // Bits 8 to 14 run down column 8 through the last seven rows; in a 21-module symbol that is
    // rows 14 to 20.
    for (int i = 8; i < 15; ++i)
        modules.push_back ({ 8, size - 15 + i });

    return modules;
}

int readBits (const juce::Image& picture, const std::vector<Module>& modules, int moduleSize, int margin)
{
    int bits = 0;

    for (size_t i = 0; i < modules.size(); ++i)
    {
        // Each module is sampled at its centre pixel: with a module size of 5 and a margin of 20,
        // module (8, 0) is read at pixel (62, 22).
        const auto centre = picture.getPixelAt (margin + moduleSize * modules[i].column + moduleSize / 2,
                                                margin + moduleSize * modules[i].row + moduleSize / 2);

        // A dark module sets bit i, so bit 0 of the result comes from the first module in the
        // list.
        if (centre.getPerceivedBrightness() < 0.5f)
            bits |= 1 << i;
    }

    return bits;
}
} // namespace

char errorCorrectionLevelOf (const juce::Image& picture, int modules, int moduleSize, int margin)
{
    const int first = readBits (picture, firstCopy(), moduleSize, margin);
    const int second = readBits (picture, secondCopy (modules), moduleSize, margin);

    // Disagreeing copies mean at least one copy was misread, so no level is reported.
    if (first != second)
        return '?';

    // The format bits are masked with 101010000010010; the top two then name the level.
    const int level = ((first ^ 0x5412) >> 13) & 3;
    // The mask with 3 keeps the index between 0 and 3, and that index picks one of the four
    // letters.
    return "MLHQ"[level];
}
