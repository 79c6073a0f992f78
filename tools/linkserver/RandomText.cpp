/*
 * Builds the text one character at a time, each an independent uniform pick of an index into
 * alphabet from std::random_device.
 */
#include "RandomText.h"

#include <random>

juce::String randomText (const juce::String& alphabet, int length)
{
    std::random_device source;
    std::uniform_int_distribution<int> pick (0, alphabet.length() - 1);
    juce::String text;

    for (int i = 0; i < length; ++i)
        text += alphabet[pick (source)];

    return text;
}
