/*
 * Reads a RIFF/WAVE file into one mono channel of doubles and writes a mono 16-bit PCM file.
 * readWave walks the chunks in order and keeps the last fmt chunk it has seen. It decodes the
 * first data chunk that follows one, averaging the channels of each frame. Integer samples are
 * scaled to [−1, 1), and 32-bit float samples are taken as they are.
 */
#include "WaveFile.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>

namespace roomsynth
{
namespace
{
// Little-endian, as RIFF stores every number.
std::uint32_t readU32 (const std::vector<std::uint8_t>& b, std::size_t at)
{
    return static_cast<std::uint32_t> (b[at]) | static_cast<std::uint32_t> (b[at + 1]) << 8
           | static_cast<std::uint32_t> (b[at + 2]) << 16 | static_cast<std::uint32_t> (b[at + 3]) << 24;
}

std::uint16_t readU16 (const std::vector<std::uint8_t>& b, std::size_t at)
{
    return static_cast<std::uint16_t> (b[at] | b[at + 1] << 8);
}

double decodeSample (const std::uint8_t* p, int format, int bits)
{
    if (format == 3 && bits == 32)
    {
        float f;
        std::memcpy (&f, p, 4);
        return f;
    }

    std::int32_t value = 0;

    // Each byte is shifted so the sample's top byte lands in bits 24–31, making its sign the int32
    // sign: 16-bit bytes go to bits 16 and 24, 24-bit bytes to 8, 16 and 24.
    for (int i = 0; i < bits / 8; ++i)
        value |= static_cast<std::int32_t> (p[i]) << (8 * i + 32 - bits);

    // Dividing by 2^31 maps full scale to [−1, 1): 16-bit 0x8000 becomes −1.0.
    return static_cast<double> (value) / 2147483648.0;
}

struct Format
{
    int tag = 0, channels = 0, bits = 0;
    std::uint32_t rate = 0;
};
} // namespace

bool readWave (const std::string& path, MonoSound& sound, std::string& error)
{
    std::ifstream in (path, std::ios::binary);
    const std::vector<std::uint8_t> b ((std::istreambuf_iterator<char> (in)), std::istreambuf_iterator<char>());

    if (b.size() < 12 || std::memcmp (b.data(), "RIFF", 4) != 0 || std::memcmp (b.data() + 8, "WAVE", 4) != 0)
    {
        error = path + " is not a WAVE file.";
        return false;
    }

    Format format;

    for (std::size_t at = 12; at + 8 <= b.size();)
    {
        const auto size = readU32 (b, at + 4);
        const auto body = at + 8;

        if (std::memcmp (&b[at], "fmt ", 4) == 0 && size >= 16 && body + 16 <= b.size())
        {
            format.tag = readU16 (b, body);
            format.channels = readU16 (b, body + 2);
            format.rate = readU32 (b, body + 4);
            format.bits = readU16 (b, body + 14);

            // The extensible format keeps its real format code in the first two bytes of the
            // sub-format, 24 bytes into the fmt body.
            if (format.tag == 0xfffe && size >= 40)
                format.tag = readU16 (b, body + 24);
        }
        else if (std::memcmp (&b[at], "data", 4) == 0 && format.channels > 0)
        {
            const auto frameBytes = static_cast<std::size_t> (format.channels * format.bits / 8);
            // Clamped to the bytes actually present, so a truncated file still yields the whole
            // frames it holds.
            const auto available = std::min<std::size_t> (size, b.size() - body) / frameBytes;
            sound.samples.assign (available, 0.0);
            sound.sampleRate = format.rate;

            for (std::size_t f = 0; f < available; ++f)
                for (int c = 0; c < format.channels; ++c)
                    sound.samples[f] += decodeSample (&b[body + f * frameBytes + static_cast<std::size_t> (c * format.bits / 8)], format.tag, format.bits)
                                        / format.channels;

            return true;
        }

        // Chunks are padded to even length, so an odd size skips one extra byte.
        at = body + size + (size & 1);
    }

    error = path + " holds no audio this tool can read.";
    return false;
}

bool writeWave16 (const std::string& path, const std::vector<double>& samples, std::uint32_t sampleRate)
{
    std::vector<std::uint8_t> b;
    const auto put = [&b] (std::uint32_t v, int bytes) {
        for (int i = 0; i < bytes; ++i)
            b.push_back (static_cast<std::uint8_t> ((v >> (8 * i)) & 0xff));
    };
    const auto tag = [&b] (const char* t) { b.insert (b.end(), t, t + 4); };
    // Two bytes per sample, one channel.
    const auto dataBytes = static_cast<std::uint32_t> (samples.size() * 2);

    tag ("RIFF");
    // The RIFF size counts everything after its own 8 bytes: the 36 header bytes that follow, plus
    // the data.
    put (36 + dataBytes, 4);
    tag ("WAVE");
    tag ("fmt ");
    put (16, 4);
    // Format 1 (PCM), one channel, then byte rate and block align for 2-byte mono frames, and 16
    // bits per sample.
    put (1, 2);
    put (1, 2);
    put (sampleRate, 4);
    put (sampleRate * 2, 4);
    put (2, 2);
    put (16, 2);
    tag ("data");
    put (dataBytes, 4);

    // Clamped before scaling, so out-of-range input saturates at ±32767 instead of wrapping; −1.0
    // maps to −32767, not −32768.
    for (double s : samples)
        put (static_cast<std::uint32_t> (static_cast<std::int16_t> (std::lround (std::clamp (s, -1.0, 1.0) * 32767.0))) & 0xffff, 2);

    std::ofstream out (path, std::ios::binary);
    out.write (reinterpret_cast<const char*> (b.data()), static_cast<std::streamsize> (b.size()));
    // False if the file could not be opened or the write failed.
    return static_cast<bool> (out);
}

} // namespace roomsynth
