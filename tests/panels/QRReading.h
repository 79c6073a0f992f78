#pragma once

#include <juce_graphics/juce_graphics.h>

// Reads the QR symbols in a picture with zbar, as a phone's camera app would: the bytes each one
// carries, as UTF-8 text, in the order zbar found them.
juce::StringArray readQRCodes (const juce::Image& picture);

// The error-correction level that a QR symbol's format information names ('L', 'M', 'Q' or 'H'),
// read from a picture of the symbol alone: modules of `moduleSize` pixels starting `margin` pixels in.
// Both copies of the format information must agree; '?' when they don't.
char errorCorrectionLevelOf (const juce::Image& picture, int modules, int moduleSize, int margin);
