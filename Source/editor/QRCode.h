#pragma once

#include <juce_graphics/juce_graphics.h>

#include <optional>
#include <vector>

// A QR symbol (ISO/IEC 18004) at error-correction level M, as a square of modules, and its picture
// for the link panel. The symbol comes from libqrencode; this class only holds and draws it.
// Any thread (the panel makes its picture on the message thread, when a code arrives).
class QRCode
{
public:
    // The picture's geometry: every module is a square of moduleSize pixels, and a light margin of
    // margin pixels (the four-module quiet zone that scanners need) runs round the symbol.
    static constexpr int moduleSize = 5;
    static constexpr int margin = 20;

    // The symbol for the text's UTF-8 bytes, in byte mode at level M; nothing when the text does not
    // fit into the largest symbol or the encoder fails.
    static std::optional<QRCode> encode (const juce::String& text);

    // The symbol's width and height in modules, without a quiet zone.
    int size() const { return width; }
    bool isDark (int column, int row) const;

    // An ARGB picture of (5 * size + 40) pixels square: ek::night modules on ek::fg.
    juce::Image toImage() const;

private:
    QRCode (int widthInModules, std::vector<bool> darkModules);

    int width = 0;
    std::vector<bool> dark; // row by row
};

// The picture of the text's symbol, or a null image when it cannot be encoded.
juce::Image makeQRImage (const juce::String& text);
