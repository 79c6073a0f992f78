/*
 * Turns a file chosen by the user into decoded impulse-response audio, or into a single sentence
 * saying why it was refused. readImpulseResponse checks that the file exists and its size before
 * loading it. decode picks the WAVE or AIFF decoder from the first twelve bytes, and sentenceFor
 * maps each AudioFault to text. Two further rules are applied here on top of the decoders' own: no
 * 8-bit samples and no silence.
 */
#include "ImpulseResponseFile.h"

#include "AiffAudio.h"
#include "RoomAudio.h"

#include <cstring>

namespace
{
// Beyond what 60 s of eight 32-bit channels at 192 kHz take; refused before anything is loaded.
constexpr juce::int64 largestFileBytes = juce::int64 { 512 } << 20;

// A response whose peak stays below -120 dBFS holds nothing to hear or measure.
constexpr float silenceLevel = 1.0e-6f;

bool startsWith (const juce::MemoryBlock& bytes, const char* first, const char* third)
{
    const auto* p = static_cast<const char*> (bytes.getData());
    // Files under 12 bytes never match. Bytes 0–3 and 8–11 hold the container and form
    // identifiers; the size in bytes 4–7 is not looked at.
    return bytes.getSize() >= 12 && std::memcmp (p, first, 4) == 0 && std::memcmp (p + 8, third, 4) == 0;
}

AudioFault decode (const juce::MemoryBlock& bytes, DecodedAudio& response, bool& knownFormat)
{
    const riff::ByteView view { static_cast<const uint8_t*> (bytes.getData()), bytes.getSize() };
    const AudioLimits limits { longestImpulseResponseSeconds };
    knownFormat = true;

    if (startsWith (bytes, "RIFF", "WAVE"))
        return decodeWaveAudio (view, limits, response);

    if (startsWith (bytes, "FORM", "AIFF") || startsWith (bytes, "FORM", "AIFC"))
        return decodeAiffAudio (view, limits, response);

    // The unreadable fault returned here is never shown, because the caller checks knownFormat
    // first and gives its own sentence.
    knownFormat = false;
    return AudioFault::unreadable;
}

juce::String sentenceFor (AudioFault fault, const juce::String& name)
{
    switch (fault)
    {
        case AudioFault::sampleFormat:
            return name + " stores its samples in a way Ekkora can't read; it reads 16-, 24- and 32-bit samples.";
        case AudioFault::sampleRate:
            return name + " has a sample rate Ekkora can't play; it plays 8000 to 768000 Hz.";
        case AudioFault::noFrames:
            return name + " holds no audio.";
        case AudioFault::tooLong:
            return name + " is longer than the " + juce::String ((int) longestImpulseResponseSeconds)
                   + " seconds an impulse response may last.";
        case AudioFault::notFinite:
            return name + " holds samples that aren't numbers.";
        case AudioFault::unreadable:
        // Both fall through to the general damaged-file sentence. none is not passed in by the
        // caller, which asks only on a fault.
        case AudioFault::none:
            break;
    }

    return "The audio in " + name + " couldn't be read; the file may be damaged.";
}

bool isSilent (const juce::AudioBuffer<float>& audio)
{
    // getMagnitude gives the largest absolute sample over every channel, so a single sample at or
    // above 1e-6 in any channel makes the file count as sound.
    return audio.getMagnitude (0, audio.getNumSamples()) < silenceLevel;
}

bool refuse (juce::String& error, const juce::String& sentence)
{
    error = sentence;
    return false;
}
} // namespace

bool hasImpulseResponseExtension (const juce::File& file)
{
    return file.hasFileExtension (".wav;.aif;.aiff");
}

bool readImpulseResponse (const juce::File& file, DecodedAudio& response, juce::String& error)
{
    const auto name = file.getFileName();

    if (! file.existsAsFile())
        return refuse (error, "Couldn't find " + name + ".");

    if (file.getSize() == 0)
        return refuse (error, name + " is empty.");

    // These size checks come before loadFileAsData, so a file over 512 MiB is refused without
    // being read into memory.
    if (file.getSize() > largestFileBytes)
        return refuse (error, name + " is too large to be an impulse response.");

    juce::MemoryBlock bytes;

    if (! file.loadFileAsData (bytes))
        return refuse (error, "Couldn't open " + name + ".");

    DecodedAudio decoded;
    bool knownFormat = false;
    const auto fault = decode (bytes, decoded, knownFormat);

    if (! knownFormat)
        return refuse (error, name + " isn't a WAVE or AIFF file.");

    if (fault != AudioFault::none)
        return refuse (error, sentenceFor (fault, name));

    // Readable, but 48 dB of range is less than any room's decay needs.
    if (decoded.bitsPerSample == 8)
        return refuse (error, name + " has 8-bit samples, too coarse for an impulse response; save it with 16 bits or more.");

    if (isSilent (decoded.audio))
        return refuse (error, name + " is silent.");

    // Decoding went into a local DecodedAudio, so response changes only here, after every check
    // has passed.
    response = std::move (decoded);
    return true;
}
