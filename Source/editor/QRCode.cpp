/*
 * Encodes text into a QR symbol with libqrencode, copies its modules into a row-major vector of
 * dark flags held by QRCode, and paints them as squares inside a light margin. makeQRImage chains
 * encode and toImage, and gives a null image when encoding fails.
 */
#include "QRCode.h"

#include "ui/Style.h"

#include <qrencode.h>

#include <memory>

std::optional<QRCode> QRCode::encode (const juce::String& text)
{
    const auto utf8 = text.toStdString();

    // Byte mode keeps the bytes exactly as given; version 0 lets the encoder pick the smallest symbol.
    const std::unique_ptr<QRcode, decltype (&QRcode_free)> symbol (
        QRcode_encodeData ((int) utf8.size(), reinterpret_cast<const unsigned char*> (utf8.data()), 0, QR_ECLEVEL_M),
        &QRcode_free);

    // A null result means the encoder failed; the width check also keeps the vector below from
    // being sized from zero or a negative number.
    if (symbol == nullptr || symbol->width <= 0)
        return std::nullopt;

    const int width = symbol->width;
    // One flag per module, width squared: a 21-module symbol holds 441.
    std::vector<bool> dark ((size_t) (width * width));

    // Bit 0 of each byte says whether the module is dark; the other bits describe its role.
    for (size_t i = 0; i < dark.size(); ++i)
        dark[i] = (symbol->data[i] & 1) != 0;

    return QRCode (width, std::move (dark));
}

QRCode::QRCode (int widthInModules, std::vector<bool> darkModules)
    : width (widthInModules), dark (std::move (darkModules))
{
}

bool QRCode::isDark (int column, int row) const
{
    // A point off the symbol reads as light, the same as the quiet zone around it.
    if (column < 0 || row < 0 || column >= width || row >= width)
        return false;

    return dark[(size_t) (row * width + column)];
}

juce::Image QRCode::toImage() const
{
    // For a 21-module symbol: 5 * 21 + 2 * 20 = 145 pixels a side.
    const int side = moduleSize * width + 2 * margin;
    juce::Image image (juce::Image::ARGB, side, side, false);
    juce::Graphics g (image);
    // The whole picture starts light, so only the dark modules need painting.
    g.fillAll (ek::fg);
    g.setColour (ek::night);

    for (int row = 0; row < width; ++row)
        for (int column = 0; column < width; ++column)
            if (isDark (column, row))
                g.fillRect (margin + moduleSize * column, margin + moduleSize * row, moduleSize, moduleSize);

    return image;
}

juce::Image makeQRImage (const juce::String& text)
{
    const auto symbol = QRCode::encode (text);
    return symbol ? symbol->toImage() : juce::Image();
}
