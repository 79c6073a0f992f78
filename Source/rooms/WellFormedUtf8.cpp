/*
 * Copies bytes into a string one UTF-8 sequence at a time. wellFormedSequenceLength checks the
 * lead byte, the narrowed range of the second byte and the continuation bytes. wellFormedUtf8
 * either keeps the whole sequence or writes U+FFFD and moves on by a single byte.
 */
#include "WellFormedUtf8.h"

namespace
{
// The length of the well-formed sequence at p, or 0 when there is none: no overlongs, surrogates or
// code points above U+10FFFF.
size_t wellFormedSequenceLength (const std::uint8_t* p, size_t remaining)
{
    const auto lead = p[0];

    if (lead < 0x80)
        return 1;

    size_t length = 0;
    // The lead narrows the second-byte range. E0 needs A0 or above (no overlongs), ED allows at
    // most 9F (no surrogates), F0 needs 90 or above, and F4 allows at most 8F (nothing above
    // U+10FFFF).
    std::uint8_t lowest = 0x80, highest = 0xbf; // the allowed range of the second byte

    if (lead >= 0xc2 && lead <= 0xdf)       length = 2;
    else if (lead == 0xe0)                  { length = 3; lowest = 0xa0; }
    else if (lead >= 0xe1 && lead <= 0xef)  { length = 3; highest = lead == 0xed ? 0x9f : 0xbf; }
    else if (lead == 0xf0)                  { length = 4; lowest = 0x90; }
    else if (lead >= 0xf1 && lead <= 0xf3)  length = 4;
    else if (lead == 0xf4)                  { length = 4; highest = 0x8f; }
    else                                    return 0;

    // remaining is checked before p[1] is read, so a sequence cut short at the end is never read
    // past. For example, E2 82 as the last two bytes gives 2 < 3 and returns 0.
    if (remaining < length || p[1] < lowest || p[1] > highest)
        return 0;

    for (size_t i = 2; i < length; ++i)
        if (p[i] < 0x80 || p[i] > 0xbf)
            return 0;

    return length;
}
} // namespace

std::string wellFormedUtf8 (const std::uint8_t* bytes, std::uint64_t length)
{
    std::string text;
    text.reserve ((size_t) length);

    // Stops at the first NUL even when length goes further.
    for (std::uint64_t i = 0; i < length && bytes[i] != 0;)
    {
        if (const auto sequence = wellFormedSequenceLength (bytes + i, (size_t) (length - i)))
        {
            text.append (reinterpret_cast<const char*> (bytes + i), sequence);
            i += sequence;
        }
        else
        {
            text.append ("\xef\xbf\xbd");
            // Only one byte is consumed, so the following bytes are tried again as new leads: C3
            // 41 gives U+FFFD and then "A".
            ++i;
        }
    }

    return text;
}
